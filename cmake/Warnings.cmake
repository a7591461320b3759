# Strict warnings for the project's own targets only; third-party headers come in as SYSTEM.
# They become errors only on request: CI asks for that, while a player's or a distribution's
# build with another compiler or other flags must never stop at a warning.
option(ZELLARO_WERROR "Treat the project's warnings as errors (CI turns this on)" OFF)

function(zellaro_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
      -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast
      $<$<BOOL:${ZELLARO_WERROR}>:-Werror>)
  elseif(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${ZELLARO_WERROR}>:/WX>)
  endif()
  set_property(TARGET ${target} PROPERTY ZELLARO_WARNINGS ON)
endfunction()

# At the end of configuration: every library and executable defined in the project must have
# gone through zellaro_warnings, so a new target cannot slip in without the strict warnings.
function(zellaro_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zellaro_collect_targets(${sub} subTargets)
    list(APPEND targets ${subTargets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(zellaro_check_warnings)
  zellaro_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(missing)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(strict ${target} ZELLARO_WARNINGS)
      if(NOT strict)
        list(APPEND missing ${target})
      endif()
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR "Targets without zellaro_warnings(): ${missing}")
  endif()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zellaro_check_warnings)
