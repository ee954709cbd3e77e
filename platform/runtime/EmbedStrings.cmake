# Turns the string table data file into a C++ source holding it verbatim.
#   cmake -DIN=<en.tsv> -DOUT=<file.cpp> -P EmbedStrings.cmake
file(READ "${IN}" content)
string(FIND "${content}" ")tvlstr\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the text )tvlstr\" which cannot be embedded")
endif()
file(WRITE "${OUT}.tmp" "// Generated from resources/strings/en.tsv; edit that file instead.\n"
  "namespace tvl::detail {\n"
  "extern const char* const kStringTableTsv;\n"
  "const char* const kStringTableTsv = R\"tvlstr(${content})tvlstr\";\n"
  "}  // namespace tvl::detail\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
