# corvid_embed_file(TARGET <target> FILE <path> SYMBOL <name>): a file's bytes
# built into a target.
#
# At build time the file becomes a generated source defining, outside any
# namespace,
#     extern const std::uint8_t <name>[];       // the file's bytes
#     extern const std::size_t <name>_size;     // how many
# which the target's code declares where it uses them. The source is made
# again whenever the file changes. FILE is relative to the calling
# directory's source directory unless absolute.
set(CORVID_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFileGenerate.cmake)

function(corvid_embed_file)
  cmake_parse_arguments(EMBED "" "TARGET;FILE;SYMBOL" "" ${ARGN})
  if(NOT EMBED_TARGET OR NOT EMBED_FILE OR NOT EMBED_SYMBOL)
    message(FATAL_ERROR "corvid_embed_file needs TARGET, FILE and SYMBOL")
  endif()
  if(NOT EMBED_SYMBOL MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "corvid_embed_file: ${EMBED_SYMBOL} is not a C++ name")
  endif()
  get_filename_component(input ${EMBED_FILE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT EXISTS ${input})
    message(FATAL_ERROR "corvid_embed_file: ${input} does not exist")
  endif()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${EMBED_TARGET}_${EMBED_SYMBOL}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${EMBED_SYMBOL} -P ${CORVID_EMBED_SCRIPT}
    DEPENDS ${input} ${CORVID_EMBED_SCRIPT}
    COMMENT "Embedding ${EMBED_FILE} as ${EMBED_SYMBOL}"
    VERBATIM)
  target_sources(${EMBED_TARGET} PRIVATE ${output})
endfunction()
