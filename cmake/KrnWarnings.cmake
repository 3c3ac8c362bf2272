# Warning flags shared by every target of the project.
function(krn_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
