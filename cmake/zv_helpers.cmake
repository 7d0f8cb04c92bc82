# Warnings are errors in our own code.
# g++ 12 at -O2 reports -Wrestrict inside its own inlined std::string code (replace, insert) where no
# overlap can happen (GCC bug 105329), which breaks the optimised build on plain string edits; that
# one check is left out for g++ 12 only.
function(zv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_GREATER_EQUAL:$<CXX_COMPILER_VERSION>,12>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
endfunction()

# Sources of one or more folders, found by glob so that adding a file needs no edit here.
function(zv_glob_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
