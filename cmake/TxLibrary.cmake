# Every folder is a library whose headers are included as "folder/header.h"
# from the top of the tree. A library sees only its own headers and those of
# the libraries it depends on: each one stages links to the headers of its own
# folder under build/include/<library>/<folder>/ and publishes that directory,
# so that an include of a folder the library does not depend on fails to
# compile instead of working by accident.

# tx_stage_headers(target folder [PUBLIC|PRIVATE])
function(tx_stage_headers target folder scope)
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${folder})
  set(stage ${CMAKE_BINARY_DIR}/include/${target})
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  file(MAKE_DIRECTORY ${stage}/${relative})
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${stage}/${relative}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${stage})
endfunction()

# tx_library(name folder [DEPS ...]): a library of every .cpp in a folder.
function(tx_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  tx_stage_headers(${name} ${folder} PUBLIC)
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
  tx_stage_headers(${name} ${folder} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TX_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TX_SOURCE_DIR=${CMAKE_SOURCE_DIR};TX_TEST_DATA_DIR=${CMAKE_SOURCE_DIR}/tests/data")
endfunction()
