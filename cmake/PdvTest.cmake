# pdv_test(NAME SOURCES src... LIBS lib... [DATABASE] [ENV VAR=value...])
# One GoogleTest program registered as one CTest test. DATABASE marks programs that
# open a Firebird database: the embedded engine trips LeakSanitizer at exit, so leak
# detection is off for them only.
function(pdv_test name)
  if(NOT PDV_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "DATABASE;GUI" "" "SOURCES;LIBS;ENV" ${ARGN})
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
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
