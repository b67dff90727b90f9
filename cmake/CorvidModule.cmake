# corvid_add_module(NAME SOURCES...): an in-process automation server.
#
# The module is a shared library named exactly NAME.so (the module's name is
# its file name without extension), placed in build/lib, and registered in the
# build tree's registry after every build so that build/bin programs find it.
# Loading a module runs its configuration search, so registration runs with
# a Windows directory of its own inside the build tree.
function(corvid_add_module name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env CORVID_REGISTRY=${CORVID_BUILD_REGISTRY}
            CORVID_WINDOWS_DIR=${CMAKE_BINARY_DIR}/registration/windows
            $<TARGET_FILE:regsvr> $<TARGET_FILE:${name}>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/registration
    COMMENT "Registering ${name} in the build tree's registry"
    VERBATIM)
  add_dependencies(${name} regsvr)
endfunction()
