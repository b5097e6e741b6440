# The composition engines draw overlays through the overlay bridge.
target_link_libraries(editor_logic PUBLIC overlaybridge)
