# Output devices: the editor's player windows and audio outputs, hosted in widgets. Views link the
# frames to their records; nothing of the devices shows in the model library's headers.
target_link_libraries(editor_logic PRIVATE playeradapters Qt5::Widgets)
