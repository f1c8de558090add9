# Helpers shared by the folders' CMakeLists.txt files.
include(GoogleTest)
find_package(GTest REQUIRED)

# Every test program (and through their dependencies, what they run): the ThreadSanitizer build
# builds only this target.
add_custom_target(zb_tests)

# How the test programs' own sources are compiled. ZB_UNOPTIMISED_TESTS: without optimisation,
# which halves their compile time; the layers and tools they test keep the build's optimisation.
# ZB_PCH: GoogleTest's headers and the common standard and Qt headers precompiled once (by
# zb_test_pch and, for the Qt side, zb_test_pch_qt, compiled like every test program) instead of
# parsed in every test source; a cold build's gain, as a compiler cache does not keep such
# sources.
function(zb_test_build_options target pch)
  target_compile_definitions(${target} PRIVATE
    ZB_SOURCE_DIR="${ZB_SOURCE_DIR}" ZB_DATA_DIR="${ZB_DATA_DIR}" ZB_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(ZB_UNOPTIMISED_TESTS)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(ZB_PCH)
    # Position-independent code as Qt asks of the programs that use it, so one precompiled
    # header fits every test program.
    target_compile_options(${target} PRIVATE -fPIC)
    if(NOT target STREQUAL pch)
      target_precompile_headers(${target} REUSE_FROM ${pch})
    endif()
  endif()
endfunction()

# zb_pch(target Std|Qt): with ZB_PCH, the library's sources get cmake/pch/<kind>.h precompiled.
function(zb_pch target kind)
  if(ZB_PCH)
    target_precompile_headers(${target} PRIVATE "${ZB_SOURCE_DIR}/cmake/pch/${kind}.h")
  endif()
endfunction()

if(ZB_PCH)
  add_executable(zb_test_pch "${CMAKE_CURRENT_LIST_DIR}/empty.cpp")
  set_target_properties(zb_test_pch PROPERTIES AUTOMOC OFF)
  target_link_libraries(zb_test_pch PRIVATE zb_test_main GTest::gtest GTest::gmock)
  zb_test_build_options(zb_test_pch zb_test_pch)
  target_precompile_headers(zb_test_pch PRIVATE "${CMAKE_CURRENT_LIST_DIR}/pch/Test.h")
  if(ZB_BUILD_UI)
    add_executable(zb_test_pch_qt "${CMAKE_CURRENT_LIST_DIR}/empty.cpp")
    target_link_libraries(zb_test_pch_qt PRIVATE zb_test_main GTest::gtest GTest::gmock Qt6::Widgets)
    zb_test_build_options(zb_test_pch_qt zb_test_pch_qt)
    target_precompile_headers(zb_test_pch_qt PRIVATE "${CMAKE_CURRENT_LIST_DIR}/pch/TestQt.h")
  endif()
endif()

# zb_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib... [GUI])
# One GoogleTest executable; each test case becomes a CTest test (with ZB_TEST_PER_PROGRAM, the
# program is one). GUI tests run on the offscreen
# platform. Every test runs with its own profile and its own component registry.
function(zb_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  add_dependencies(zb_tests ${T_NAME})
  if(ZB_UNITY_TESTS)
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A test's class derives from a fixture of its source's anonymous namespace; GCC warns of it
    # in every source but the unit's first.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${T_NAME} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  # The tests' own main gives every test program a scratch home (tests/support/TestMain.cpp).
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} zb_test_main GTest::gtest GTest::gmock)
  if(T_GUI)
    # The Qt side's precompiled headers need Qt's include folders in every GUI test.
    target_link_libraries(${T_NAME} PRIVATE Qt6::Widgets Qt6::Test)
    zb_test_build_options(${T_NAME} zb_test_pch_qt)
  else()
    # No Qt classes of its own, so nothing for moc.
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC OFF)
    zb_test_build_options(${T_NAME} zb_test_pch)
  endif()
  # One value per property: a list in ENVIRONMENT would be split into separate properties.
  set(props ENVIRONMENT "ZB470PC_PROFILE=${CMAKE_BINARY_DIR}/test-home/${T_NAME}/ZB470PC.ini")
  if(T_GUI)
    # The tab control library, for the tests that start the main frame with its tool bar.
    target_compile_definitions(${T_NAME} PRIVATE ZEVTAB_LIBRARY="$<TARGET_FILE:zevtab>")
    add_dependencies(${T_NAME} zevtab)
    list(APPEND props ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  endif()
  if(ZB_TEST_PER_PROGRAM)
    # The program runs its cases one after the other; GoogleTest names the failed ones.
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ${props} TIMEOUT 900)
  else()
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ${props} TIMEOUT 120)
  endif()
endfunction()
