# The application icon's SVG, which the window shows and the icon theme gets.
# It is the About card's tile; its glyph is taken from the icon set at build
# time.
file(READ ${PROJECT_SOURCE_DIR}/assets/node_modules/lucide-static/icons/messages-square.svg QUILLERY_GLYPH_SVG)
string(REGEX MATCHALL "<path[^>]*/>" QUILLERY_GLYPH_PATHS "${QUILLERY_GLYPH_SVG}")
if(NOT QUILLERY_GLYPH_PATHS)
  message(FATAL_ERROR "The icon set's messages-square.svg holds no path")
endif()
list(JOIN QUILLERY_GLYPH_PATHS "\n    " QUILLERY_ICON_GLYPH)
set(QUILLERY_ICON_SVG ${PROJECT_BINARY_DIR}/packaging/${QUILLERY_APP_ID}.svg)
configure_file(${CMAKE_CURRENT_LIST_DIR}/icon.svg.in ${QUILLERY_ICON_SVG} @ONLY)

