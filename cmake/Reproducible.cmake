# Two builds of one commit give the same Windows program, wherever they are built.
# The linker writes the PE time stamp from SOURCE_DATE_EPOCH; when the environment has none, the
# last commit's time is taken, read when CMake configures. Build paths, which unstripped objects
# would carry, are mapped to fixed names (the build folder's first, as it may lie in the source).
if(NOT MINGW)
  return()
endif()

set(ZELLARO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(ZELLARO_SOURCE_DATE_EPOCH STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE ZELLARO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # Configured again after each commit or checkout, so that the time follows the commit.
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --absolute-git-dir WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE zellaroGitDir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(EXISTS "${zellaroGitDir}/logs/HEAD")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${zellaroGitDir}/logs/HEAD")
    endif()
  endif()
endif()
if(ZELLARO_SOURCE_DATE_EPOCH STREQUAL "")
  # No time to take: a zero time stamp rather than the build's.
  add_link_options(-Wl,--no-insert-timestamp)
else()
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "SOURCE_DATE_EPOCH=${ZELLARO_SOURCE_DATE_EPOCH}")
endif()
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=src" "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
