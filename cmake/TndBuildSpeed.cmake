# How the tree builds fast without running out of memory: mold links when
# the compiler can use it, and Ninja's job pools keep the number of compiles
# and links at once within what the machine's memory carries.
include(CheckLinkerFlag)

check_linker_flag(CXX "-fuse-ld=mold" TND_HAVE_MOLD)
if(TND_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# A program names only the shared libraries it calls: every test program
# links the platform layer, whose web engine and media libraries (over a
# hundred with theirs) were loaded and bound at each start of a test.
add_link_options(-Wl,--as-needed)

# A sanitized compile of a table source takes up to about a gigabyte and a
# link of a test program about two; the pools are sized from the memory free
# at configure time and never above the number of cores.
cmake_host_system_information(RESULT tnd_cores QUERY NUMBER_OF_LOGICAL_CORES)
cmake_host_system_information(RESULT tnd_free_mb QUERY AVAILABLE_PHYSICAL_MEMORY)
math(EXPR tnd_compile_jobs "${tnd_free_mb} / 1024")
math(EXPR tnd_link_jobs "${tnd_free_mb} / 2048")
foreach(pool compile link)
  if(tnd_${pool}_jobs GREATER tnd_cores)
    set(tnd_${pool}_jobs ${tnd_cores})
  endif()
  if(tnd_${pool}_jobs LESS 1)
    set(tnd_${pool}_jobs 1)
  endif()
endforeach()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS tnd_compile=${tnd_compile_jobs} tnd_link=${tnd_link_jobs})
set(CMAKE_JOB_POOL_COMPILE tnd_compile)
set(CMAKE_JOB_POOL_LINK tnd_link)
message(STATUS "Build jobs: ${tnd_compile_jobs} compiles and ${tnd_link_jobs} links at once")

# Precompiled headers: one per layer group, built once by an owner target
# and reused by every target of the group with the same flags. A group's
# list holds only headers of its own layer and below, so that no source
# sees a name its layer may not use.
option(TND_PCH "Precompile the headers every source of a group includes" ON)
set(tnd_pch_std <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdlib> <cstring> <deque> <functional>
                <limits> <map> <memory> <mutex> <optional> <set> <string> <string_view> <utility> <vector>)
set(tnd_pch_base ${tnd_pch_std})
set(tnd_pch_poker ${tnd_pch_std} <foundation/variant.h> <foundation/object.h> <libvint/core/boss.h>
                  <libvint/display/display_object.h> <libvint/display/stage.h> <libvint/display/text_field.h>)
set(tnd_pch_tests ${tnd_pch_poker} <gtest/gtest.h> <gmock/gmock.h> <filesystem> <fstream> <thread>)

# tnd_precompile(<target> <group>): a small object library per group owns
# the group's header, so that no target waits for another one's build.
function(tnd_precompile target group)
  if(NOT TND_PCH)
    return()
  endif()
  set(owner tnd_pch_${group})
  if(NOT TARGET ${owner})
    set(source ${PROJECT_BINARY_DIR}/pch/${group}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The owner of the ${group} group's precompiled header.\n")
    add_library(${owner} OBJECT ${source})
    target_include_directories(${owner} PRIVATE ${PROJECT_SOURCE_DIR})
    # Every user of a group compiles with the web engine's -pthread, and a
    # header built without its _REENTRANT would be refused.
    target_compile_options(${owner} PRIVATE -pthread)
    # clang stamps the time of every header it read into the precompiled
    # one, and a fresh build folder's generated headers are new: every
    # source that used it missed ccache.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${owner} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
    if(group STREQUAL "tests")
      target_link_libraries(${owner} PRIVATE GTest::gmock GTest::gtest)
    endif()
    target_precompile_headers(${owner} PRIVATE ${tnd_pch_${group}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()
