# The media layer the editor's media engine drives.
target_link_libraries(editor_logic PUBLIC mediahub mediaclient libSettings imagemeta libVQtMediaUtil
    audioalg filtersspecial streamtemplates twintegration framealloc procbase formatconf PRIVATE libVQtUtil)
