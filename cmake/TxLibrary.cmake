# tx_library(name folder [DEPS ...]): a library of every .cpp in a folder.
function(tx_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tx_tests(name folder [DEPS ...]): one GoogleTest binary of every .cpp in a
# test folder, registered with CTest.
function(tx_tests name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TX_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TX_SOURCE_DIR=${CMAKE_SOURCE_DIR};TX_TEST_DATA_DIR=${CMAKE_SOURCE_DIR}/tests/data")
endfunction()
