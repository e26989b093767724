# Helpers shared by the subsystem folders.

# zorva_include_root(target PUBLIC|INTERFACE): the folder's headers, included as
# <folder>/<header>.h, for the target and whatever links it, and no other
# folder's: its include root holds a link to its own folder alone, so that
# an include of a library that the target does not link fails to build.
function(zorva_include_root target scope)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# zorva_library(name SOURCES... DEPENDS...): one static library per folder,
# included as <folder>/<header>.h. DEPENDS names exactly the folders that
# the library's files include, all of them below its own;
# tests/layering/layering_test.py holds the order and checks both.
function(zorva_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  zorva_include_root(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# zorva_program(name [SMALL] SOURCES... DEPENDS...): one of the programs,
# put into the build's bin/ folder beside the default ZORVA.CNF, and
# installed into <prefix>/bin beside it (the programs find ZORVA.CNF in
# their own directory). A SMALL program (a command-line tool that runs
# beside the shell's own) links the C++ runtime statically, which keeps the
# shared library's pages out of its memory (a megabyte, as much as the
# whole of such a tool's work); not under the sanitizers, which bring their
# own runtime.
function(zorva_program name)
  cmake_parse_arguments(ARG "SMALL" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  if(ARG_SMALL AND NOT ZORVA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
