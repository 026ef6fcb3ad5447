# Warnings for every target of the project, and the sanitizer and fuzzing builds.
add_library(karom_warnings INTERFACE)
target_compile_options(karom_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                  -Wsign-conversion)
# A replay plays the same on every machine only if each sum and product is rounded on its own, as
# the page's WebAssembly does: never fused into one multiply-add.
add_compile_options(-ffp-contract=off)
if(KAROM_WERROR)
  target_compile_options(karom_warnings INTERFACE -Werror)
endif()
if(KAROM_SANITIZE)
  # The standard library checks its own preconditions too (an index past a vector's end, front()
  # of an empty one), where the sanitizers see no fault of memory.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all
                      -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KAROM_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(KAROM_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
