# One static library per folder, warnings on, the Qt headers precompiled once and shared.

set(KV_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

add_library(kv_pch INTERFACE)
# A tiny object library carries the precompiled header that every other target reuses.
add_library(kv_pch_obj OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(kv_pch_obj PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Sql)
target_precompile_headers(kv_pch_obj PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)
set_target_properties(kv_pch_obj PROPERTIES AUTOMOC OFF)

function(kv_use_pch target)
  target_precompile_headers(${target} REUSE_FROM kv_pch_obj)
endfunction()

# kv_library(name SOURCES ... DEPENDS ...)
function(kv_library name)
  cmake_parse_arguments(KV "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${KV_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Sql ${KV_DEPENDS})
  kv_use_pch(${name})
endfunction()

# The sanitizers slow the tests down about threefold.
if(KV_SANITIZE)
  set(KV_TEST_TIMEOUT 2400)
else()
  set(KV_TEST_TIMEOUT 600)
endif()

# kv_test(name SOURCES ... DEPENDS ...): one GoogleTest executable, registered with CTest.
function(kv_test name)
  cmake_parse_arguments(KV "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${KV_SOURCES})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  target_link_libraries(${name} PRIVATE kv_test_support ${KV_DEPENDS} GTest::gtest GTest::gmock)
  kv_use_pch(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KORVALIS_NO_SPREADSHEET=1;LC_ALL=C.UTF-8"
    TIMEOUT ${KV_TEST_TIMEOUT})
endfunction()
