# Prints the reference again into the build tree and fails when the page in
# the source tree differs from it: the page is committed, and a change to the
# contract must come with the page it prints.
#
# cmake -DGENERATOR=<marten_reference> -DCOMMITTED=<docs/reference/marten.md>
#       -DGENERATED=<build tree copy> -DUPDATE_HINT=<command> -P check_reference.cmake
foreach(var GENERATOR COMMITTED GENERATED UPDATE_HINT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_reference.cmake needs -D${var}=...")
  endif()
endforeach()

get_filename_component(generated_dir "${GENERATED}" DIRECTORY)
file(MAKE_DIRECTORY "${generated_dir}")
execute_process(COMMAND "${GENERATOR}" "${GENERATED}" RESULT_VARIABLE printed)
if(NOT printed EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${printed}); the reference was not printed")
endif()
if(NOT EXISTS "${COMMITTED}")
  message(FATAL_ERROR "${COMMITTED} is missing.\nRun `${UPDATE_HINT}` to write it, and commit it.")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${COMMITTED}" "${GENERATED}" RESULT_VARIABLE differs)
if(differs)
  find_program(DIFF diff)
  set(shown "")
  if(DIFF)
    execute_process(COMMAND "${DIFF}" -u "${COMMITTED}" "${GENERATED}" OUTPUT_VARIABLE shown)
  endif()
  # The difference as diff prints it, unwrapped; the error after it says
  # what to do.
  message(NOTICE "${shown}")
  message(FATAL_ERROR
    "${COMMITTED} differs from what the contract prints (${GENERATED}).\n"
    "See the difference with: diff -u ${COMMITTED} ${GENERATED}\n"
    "Run `${UPDATE_HINT}` to update it, and commit it with the contract.")
endif()
message(STATUS "${COMMITTED} is what the contract prints")
