# pdv_test(NAME SOURCES src... LIBS lib... [DATABASE] [GUI] [ENV VAR=value...] [TIMEOUT seconds])
# One GoogleTest program registered as one CTest test. DATABASE marks programs that
# open a Firebird database: the embedded engine trips LeakSanitizer at exit, so leak
# detection is off for them only. GUI programs run on the offscreen platform, on one screen
# the size of a shop's till, 1366 x 768 (testsupport/till_screen.json). A program that runs
# longer than TIMEOUT seconds (default PDV_TEST_TIMEOUT) is stopped and fails, so a hung
# test cannot hold CI.
# Other folders may add their test files to the program with pdv_test_sources.
set(PDV_TEST_TIMEOUT 300 CACHE STRING "Seconds a test program may run before CTest stops it")
function(pdv_test name)
  if(NOT PDV_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "DATABASE;GUI" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${PDV_TEST_TIMEOUT})
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set(env ${T_ENV})
  if(T_DATABASE)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/testsupport/till_screen.json")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TIMEOUT ${T_TIMEOUT})
endfunction()

# pdv_test_sources(NAME src... [LIBS lib...])
# Adds test files of the calling folder, and the libraries they need, to the test program
# NAME that pdv_test made in another folder: a program that gathers the tests of several
# folders, each folder listing its own files. Nothing when the program is not built.
function(pdv_test_sources name)
  cmake_parse_arguments(S "" "" "LIBS" ${ARGN})
  if(TARGET ${name})
    target_sources(${name} PRIVATE ${S_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${S_LIBS})
  endif()
endfunction()
