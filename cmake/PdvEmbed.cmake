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

# pdv_embed_folder(TARGET FOLDER PATTERN SYMBOL NAMESPACE)
# Compiles every file of FOLDER matching PATTERN (a glob such as *.sql), in name order, into
# TARGET as NAMESPACE::SYMBOL, an array of {name without extension, bytes} pairs of
# std::string_view, and NAMESPACE::SYMBOLQuantidade, their count; the source declares both
# itself. A file added to the folder is picked up at the next build.
function(pdv_embed_folder target folder pattern symbol namespace)
  file(GLOB files CONFIGURE_DEPENDS ${folder}/${pattern})
  list(SORT files)
  string(REPLACE ";" "|" joined "${files}")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} "-DARQUIVOS=${joined}" -DSAIDA=${output} -DSIMBOLO=${symbol}
            -DNAMESPACE=${namespace} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embutir_pasta.cmake
    DEPENDS ${files} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embutir_pasta.cmake
    COMMENT "Embedding ${folder}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
