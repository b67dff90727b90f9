# Run by corvid_embed_file at build time: writes OUTPUT, a C++ source holding
# INPUT's bytes as SYMBOL and SYMBOL_size.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
if(size EQUAL 0)
  # An array cannot be empty; the size still says 0.
  set(body "0")
else()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
  # Sixteen bytes a line keeps the source readable in a debugger.
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " body "${body}")
endif()
file(WRITE ${OUTPUT}.part
  "// Generated from ${INPUT} by corvid_embed_file: do not edit.\n"
  "#include <cstddef>\n#include <cstdint>\n\n"
  "extern const std::uint8_t ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}_size;\n\n"
  "const std::uint8_t ${SYMBOL}[] = {\n    ${body}\n};\n"
  "const std::size_t ${SYMBOL}_size = ${size};\n")
file(RENAME ${OUTPUT}.part ${OUTPUT})
