if(ZELLARO_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "ZELLARO_SANITIZE needs gcc or clang")
  endif()
  # LeakSanitizer comes with AddressSanitizer on Linux.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# libFuzzer build (clang only): everything gets coverage hooks and ASan/UBSan; only the fuzz
# targets link the fuzzer's main (tests/fuzz).
option(ZELLARO_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(ZELLARO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZELLARO_FUZZ needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
