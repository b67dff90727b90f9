# The protocol core of Plover's Telnet transport: option tables, the receive
# filter, the option sender and the reply framing. Pure functions over
# buffers; the transport supplies the socket and the trace log through
# TelnetEvents. Linked statically into the Plover module.
set(PLOVER_TELNET_DIR ${CMAKE_CURRENT_LIST_DIR})

file(GLOB PLOVER_TELNET_SOURCES CONFIGURE_DEPENDS ${PLOVER_TELNET_DIR}/src/telnet/*.cpp)
add_library(plover_telnet STATIC ${PLOVER_TELNET_SOURCES})
target_include_directories(plover_telnet PUBLIC ${PLOVER_TELNET_DIR}/include)
set_target_properties(plover_telnet PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

file(GLOB PLOVER_TELNET_TESTS CONFIGURE_DEPENDS ${PLOVER_TELNET_DIR}/tests/telnet_*_test.cpp)
add_executable(telnet_tests ${PLOVER_TELNET_TESTS})
target_link_libraries(telnet_tests PRIVATE plover_telnet GTest::gtest_main)
gtest_discover_tests(telnet_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)

if(CORVID_BENCHMARKS)
  # libtelnet, a public Telnet library, is the filter's yardstick; only the
  # benchmark links it.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBTELNET REQUIRED IMPORTED_TARGET libtelnet)
  add_executable(telnet_bench ${PLOVER_TELNET_DIR}/tests/telnet_filter_bench.cpp)
  target_link_libraries(telnet_bench PRIVATE plover_telnet PkgConfig::LIBTELNET benchmark::benchmark_main)
endif()
