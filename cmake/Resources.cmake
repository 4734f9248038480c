# Resources: text scripts (*.zrc, with *.zrh files they include) and PNG images,
# compiled at build time by tools/rescomp into one table source per program.
# Every executable that links zuvcore needs exactly one table (it defines
# zuvProgramModule); see docs/resources.md.

add_subdirectory(${CMAKE_SOURCE_DIR}/tools/rescomp ${CMAKE_BINARY_DIR}/tools/rescomp)

# The table of `folder` (all scripts below it when `recursive`) for `target`.
function(zuv_compile_resource_table target folder recursive)
  if(recursive)
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${folder}/*.zrc ${folder}/*.zrh ${folder}/*.png)
    set(flags -r)
  else()
    file(GLOB inputs CONFIGURE_DEPENDS ${folder}/*.zrc ${folder}/*.zrh ${folder}/*.png)
    # Test scripts include the programs' own headers, scripts and pictures.
    file(GLOB_RECURSE shared CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.zrh ${CMAKE_SOURCE_DIR}/resources/*.zrc
         ${CMAKE_SOURCE_DIR}/resources/*.png)
    list(APPEND inputs ${shared})
    set(flags "")
  endif()
  set(out ${CMAKE_BINARY_DIR}/generated/resources/${target}_resources.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/resources
    COMMAND rescomp -o ${out} ${flags} ${folder}
    DEPENDS rescomp ${inputs}
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# A program's resources: every script under `folder`.
function(zuv_add_resources target folder)
  zuv_compile_resource_table(${target} ${folder} TRUE)
endfunction()

# A test program's resources: the scripts directly in its own folder, or the
# empty table when it has none. Tests find their fixture files through
# ZUV_TEST_SOURCE_DIR and their helper programs through zuvTestPrograms
# (tests/support/test_source_dir.h); both folders live in one generated
# source per program: a path on every object's command line would make each
# clone's objects new to the compiler cache. The compiler's
# own tests link its library.
function(zuv_add_test_resources target dir)
  file(GLOB own CONFIGURE_DEPENDS ${dir}/*.zrc ${dir}/*.zrh ${dir}/*.png)
  if(own)
    zuv_compile_resource_table(${target} ${dir} FALSE)
  else()
    # The empty table of the folders without scripts is compiled once.
    if(NOT TARGET zuv_empty_resources)
      set(empty ${CMAKE_BINARY_DIR}/generated/no-resources)
      file(MAKE_DIRECTORY ${empty})
      add_library(zuv_empty_resources OBJECT)
      target_link_libraries(zuv_empty_resources PRIVATE zuvcore_usage)
      zuv_compile_resource_table(zuv_empty_resources ${empty} FALSE)
    endif()
    target_link_libraries(${target} PRIVATE zuv_empty_resources)
  endif()
  set(source_dir_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_source_dir.cpp)
  file(CONFIGURE OUTPUT ${source_dir_file}
       CONTENT "extern const char* const zuvTestSourceDir;\nextern const char* const zuvTestBinaryDir;\nconst char* const zuvTestSourceDir = \"${dir}\";\nconst char* const zuvTestBinaryDir = \"${CMAKE_CURRENT_BINARY_DIR}\";\n")
  target_sources(${target} PRIVATE ${source_dir_file})
  if(dir MATCHES "/tests/tools/rescomp$")
    target_link_libraries(${target} PRIVATE zuvrescomp)
  endif()
endfunction()
