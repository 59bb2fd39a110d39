# Build conventions shared by every folder.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(KORVANA_WERROR)
  add_compile_options(-Werror)
endif()
if(KORVANA_SANITIZE)
  add_compile_options(-fsanitize=${KORVANA_SANITIZE} -fno-omit-frame-pointer)
  if(KORVANA_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
  add_link_options(-fsanitize=${KORVANA_SANITIZE})
endif()

# korvana_library(NAME SOURCES ... LIBS ...): a static library whose headers are included as
# "folder/Header.h" from the repository root.
function(korvana_library name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${K_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${K_LIBS})
endfunction()

# korvana_program(TARGET EXE_NAME SOURCES ... LIBS ...): one of the suite's executables; the file
# keeps the name the programs use to find each other ("Viewer.exe").
function(korvana_program target exe_name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${K_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${K_LIBS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME "${exe_name}")
endfunction()

# korvana_test(NAME [WIDGETS] SOURCES ... LIBS ...): a GoogleTest executable, each test case one CTest
# test. The test main gives every process a private HOME and XDG folders, its own runtime folder
# included, so every case (end-to-end ones with their own display too) runs beside any other; WIDGETS
# makes a QApplication on the offscreen platform, otherwise a QCoreApplication.
function(korvana_test name)
  if(NOT KORVANA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(K "WIDGETS" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(K_WIDGETS)
    target_link_libraries(${name} PRIVATE ${K_LIBS} korvana_test_main_widgets)
  else()
    target_link_libraries(${name} PRIVATE ${K_LIBS} korvana_test_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORVANA_TEST_BIN_DIR})
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ${props} ${K_PROPERTIES})
endfunction()

# korvana_bench(NAME SOURCES ... LIBS ...): a Google Benchmark executable in build/bench-bin.
function(korvana_bench name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${K_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-bin)
endfunction()

# korvana_fuzz(NAME SOURCES ... LIBS ...): a libFuzzer target, built only with KORVANA_BUILD_FUZZ.
# Every target's name is listed, one a line, in build/fuzz-targets.txt (what scripts/fuzz.sh runs).
function(korvana_fuzz name)
  if(NOT KORVANA_BUILD_FUZZ)
    return()
  endif()
  get_property(listed GLOBAL PROPERTY KORVANA_FUZZ_TARGETS)
  if(NOT listed)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _korvana_write_fuzz_targets)
  endif()
  set_property(GLOBAL APPEND PROPERTY KORVANA_FUZZ_TARGETS ${name})
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${K_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-bin)
endfunction()

function(_korvana_write_fuzz_targets)
  get_property(targets GLOBAL PROPERTY KORVANA_FUZZ_TARGETS)
  list(SORT targets)
  list(JOIN targets "\n" text)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets.txt CONTENT "${text}\n" @ONLY)
endfunction()

# Adds every immediate sub-folder that has a CMakeLists.txt, so a new feature folder needs no edit of
# its parent's build file. Targets refer to each other by name, so the order does not matter.
macro(korvana_add_subdirs)
  file(GLOB _korvana_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _korvana_children)
  foreach(_child IN LISTS _korvana_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt
       AND NOT _child STREQUAL "tests" AND NOT _child STREQUAL "support" AND NOT _child STREQUAL "app")
      add_subdirectory(${_child})
    endif()
  endforeach()
  if(KORVANA_BUILD_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
    add_subdirectory(tests)
  endif()
endmacro()

# korvana_viewer_part(NAME SOURCES ... LIBS ...): sources of the Viewer's windows (members of its window
# classes may be defined in several feature folders), built as an object library that Viewer.exe and
# the Viewer's window tests link. The parts are collected in the global property KORVANA_VIEWER_PARTS.
function(korvana_viewer_part name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} OBJECT ${K_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${K_LIBS})
  set_property(GLOBAL APPEND PROPERTY KORVANA_VIEWER_PARTS ${name})
endfunction()
