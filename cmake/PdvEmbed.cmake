# pdv_embed(TARGET FILE SYMBOL NAMESPACE)
# Compiles the bytes of FILE into TARGET as NAMESPACE::SYMBOL (an unsigned char array
# followed by a NUL) and NAMESPACE::SYMBOLTamanho (the byte count without the NUL); the
# source declares both itself. The data file is the one to edit; the array is regenerated.
function(pdv_embed target file symbol namespace)
  get_filename_component(name ${file} NAME)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DENTRADA=${file} -DSAIDA=${output} -DSIMBOLO=${symbol}
            -DNAMESPACE=${namespace} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embutir.cmake
    DEPENDS ${file} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embutir.cmake
    COMMENT "Embedding ${name}")
  target_sources(${target} PRIVATE ${output})
endfunction()
