# add_suite_test(NAME name SOURCES ... LIBS ... [QT] [SCREENS <width>x<height> ...])
# One test program per group; it joins CTest as one test so the summary counts groups. With
# SCREENS it joins once per screen size instead, as name_<width>x<height>, each run on an
# offscreen screen of that size (suite_test_screen).
# Test programs find their fixtures through TEST_DATA_DIR; what they leave to be looked at
# (pictures, print files) goes to TEST_OUTPUT_DIR, their own folder in the build tree, in
# which CTest also runs them.
# Locales the tests may switch to (see tests/CMakeLists.txt).
set(SUITE_LOCPATH "${CMAKE_BINARY_DIR}/locales")

function(add_suite_test)
  cmake_parse_arguments(T "QT" "NAME" "SOURCES;LIBS;SCREENS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE test_qt_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_output")
  file(MAKE_DIRECTORY "${output}")
  target_compile_definitions(${T_NAME} PRIVATE
    TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    PROJECT_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
    TEST_OUTPUT_DIR="${output}")
  set_property(GLOBAL APPEND PROPERTY SUITE_TEST_PROGRAMS ${T_NAME})
  set(tests ${T_NAME})
  if(T_SCREENS)
    list(TRANSFORM T_SCREENS PREPEND "${T_NAME}_" OUTPUT_VARIABLE tests)
  endif()
  foreach(test ${tests})
    add_test(NAME ${test} COMMAND ${T_NAME} WORKING_DIRECTORY "${output}")
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LOCPATH=${SUITE_LOCPATH}" TIMEOUT 600)
  endforeach()
  foreach(screen ${T_SCREENS})
    suite_test_screen(TEST ${T_NAME}_${screen} SIZE ${screen})
  endforeach()
endfunction()

# suite_test_screen(TEST name SIZE <width>x<height>): the Qt test `name` runs on an offscreen
# screen of that size instead of the tests' common 1920 x 1080 one, so that windows sized and
# placed from the screen stand as they do on a user's desktop of that size. The test programs
# keep an offscreen platform they are given with its screen (tests/support/qt_main.cpp).
function(suite_test_screen)
  cmake_parse_arguments(S "" "TEST;SIZE" "" ${ARGN})
  suite_screen_config(${S_SIZE} config)
  set_property(TEST ${S_TEST} APPEND PROPERTY ENVIRONMENT_MODIFICATION
               "QT_QPA_PLATFORM=set:offscreen:configfile=${config}")
endfunction()

# suite_screen_config(<width>x<height> out): writes the offscreen platform's configuration of
# one screen of that size into the build tree and sets `out` to the file's name.
function(suite_screen_config size out)
  if(NOT size MATCHES "^([0-9]+)x([0-9]+)$")
    message(FATAL_ERROR "suite_screen_config: ${size} is not <width>x<height>.")
  endif()
  set(config "${CMAKE_BINARY_DIR}/screens/${size}.json")
  file(CONFIGURE OUTPUT "${config}" CONTENT
       "{\"screens\": [{\"name\": \"${size}\", \"x\": 0, \"y\": 0, \"width\": ${CMAKE_MATCH_1}, \"height\": ${CMAKE_MATCH_2}}]}\n")
  set(${out} "${config}" PARENT_SCOPE)
endfunction()

# add_suite_library(NAME name LIBS ...): a library made of every .cpp in the calling folder.
# Headers are included by their path from the project root ("runtime/signal/wav.hpp").
function(add_suite_library)
  cmake_parse_arguments(L "" "NAME" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${L_NAME} STATIC ${sources})
  target_include_directories(${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${L_NAME} PUBLIC ${L_LIBS})
endfunction()

# add_folder_test(NAME name LIBS ... [QT]): one test program from every .cpp in the calling folder.
function(add_folder_test)
  cmake_parse_arguments(F "QT" "NAME" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(F_QT)
    add_suite_test(NAME ${F_NAME} SOURCES ${sources} LIBS ${F_LIBS} QT)
  else()
    add_suite_test(NAME ${F_NAME} SOURCES ${sources} LIBS ${F_LIBS})
  endif()
endfunction()
