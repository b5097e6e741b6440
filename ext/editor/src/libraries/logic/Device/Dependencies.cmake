# Output devices: the editor's player windows and audio outputs, hosted in widgets.
target_link_libraries(editor_logic PUBLIC playeradapters Qt5::Widgets)
