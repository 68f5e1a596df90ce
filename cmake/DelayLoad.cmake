# fv_delay_import(NAME DLL): the imported target delay_<NAME>, an import library whose functions load DLL at
# their first call, made from the toolchain's import library lib<NAME>.a. Linked instead of NAME for a
# library a program seldom needs, so that the program's start-up does not load it.
function(fv_delay_import name dll)
  find_library(FV_IMPORT_${name} ${name} REQUIRED)
  set(def ${CMAKE_BINARY_DIR}/delay/${name}.def)
  set(lib ${CMAKE_BINARY_DIR}/delay/lib${name}_delay.a)
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/delay
    COMMAND sh -c "{ echo 'LIBRARY ${dll}'; echo EXPORTS; '${CMAKE_NM}' -g --defined-only '${FV_IMPORT_${name}}' | awk '$2 == \"T\" { print $3 }'; } > '${def}'"
    COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --dllname ${dll} --output-delaylib ${lib}
    DEPENDS ${FV_IMPORT_${name}}
    COMMENT "Writing the delay-load import library of ${dll}" VERBATIM)
  add_custom_target(delay_${name}_lib DEPENDS ${lib})
  add_library(delay_${name} STATIC IMPORTED GLOBAL)
  set_target_properties(delay_${name} PROPERTIES IMPORTED_LOCATION ${lib})
  add_dependencies(delay_${name} delay_${name}_lib)
endfunction()
