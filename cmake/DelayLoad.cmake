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

# fv_delayable_import(NAME DLL): the interface target import_<NAME>, which links NAME, or its delay-load import
# library for a program that lists NAME in its FV_DELAY_LOAD property (the libraries below the program link
# import_<NAME>; the choice is made where the program is linked).
function(fv_delayable_import name dll)
  fv_delay_import(${name} ${dll})
  add_library(import_${name} INTERFACE)
  target_link_libraries(import_${name} INTERFACE
    "$<IF:$<IN_LIST:${name},$<TARGET_PROPERTY:FV_DELAY_LOAD>>,delay_${name},${name}>")
endfunction()
