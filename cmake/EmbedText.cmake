# Turns a text file into a C++ source that defines `std::string_view <symbol>()` in namespace zellaro,
# so the program carries the text and reads no file at run time.
function(zellaro_embed_text input symbol output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedTextScript.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedTextScript.cmake
    COMMENT "Embedding ${input}"
    VERBATIM)
endfunction()
