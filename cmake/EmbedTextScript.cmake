# Run as a script: writes the bytes of INPUT as a char array, which is safe for any content
# (a raw string literal would break on its own delimiter and has length limits on some compilers).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR byteCount "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.\n#include <string_view>\n\nnamespace zellaro {\nnamespace {\nconstexpr char kBytes[] = {\n${bytes}0};\n}\n\nstd::string_view ${SYMBOL}() { return {kBytes, ${byteCount}}; }\n\n}  // namespace zellaro\n")
