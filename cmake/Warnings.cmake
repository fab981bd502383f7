# Warnings for the project's own targets (not for third-party code, which
# keeps its own settings and never fails a build on its warnings).
option(QUILLMERE_WARNINGS_AS_ERRORS "Fail the build on a warning in the project's own code" OFF)

function(quillmere_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  if(QUILLMERE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
