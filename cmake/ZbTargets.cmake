# Helpers shared by the folders' CMakeLists.txt files.
include(GoogleTest)
find_package(GTest REQUIRED)

# Every test program (and through their dependencies, what they run): the ThreadSanitizer build
# builds only this target.
add_custom_target(zb_tests)

# zb_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib... [GUI])
# One GoogleTest executable; each test case becomes a CTest test. GUI tests run on the offscreen
# platform. Every test runs with its own profile and its own component registry.
function(zb_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  add_dependencies(zb_tests ${T_NAME})
  # The tests' own main gives every test program a scratch home (tests/support/TestMain.cpp).
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} zb_test_main GTest::gtest GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    ZB_SOURCE_DIR="${ZB_SOURCE_DIR}" ZB_DATA_DIR="${ZB_DATA_DIR}" ZB_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # One value per property: a list in ENVIRONMENT would be split into separate properties.
  set(props ENVIRONMENT "ZB470PC_PROFILE=${CMAKE_BINARY_DIR}/test-home/${T_NAME}/ZB470PC.ini")
  if(T_GUI)
    list(APPEND props ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ${props} TIMEOUT 120)
endfunction()
