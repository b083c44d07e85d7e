# pdv_test(NAME SOURCES src... LIBS lib... [DATABASE] [GUI] [ENV VAR=value...] [TIMEOUT seconds])
# One GoogleTest program registered as one CTest test. DATABASE marks programs that
# open a Firebird database: the embedded engine trips LeakSanitizer at exit, so leak
# detection is off for them only. A program that runs longer than TIMEOUT seconds
# (default PDV_TEST_TIMEOUT) is stopped and fails, so a hung test cannot hold CI.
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
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TIMEOUT ${T_TIMEOUT})
endfunction()
