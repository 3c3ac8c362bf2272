# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build (KRN_SANITIZE=ON).
if(KRN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# libFuzzer instrumentation (KRN_FUZZ=ON, clang only): the core libraries are built with coverage
# instrumentation and the sanitizers; each fuzz target links libFuzzer's main. Every sanitizer report
# halts the run, so that the fuzzer records it as a crash.
if(KRN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KRN_FUZZ needs clang (configure with CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
