# Playback: one player control per playback record.
target_link_libraries(editor_logic PUBLIC playctl)
