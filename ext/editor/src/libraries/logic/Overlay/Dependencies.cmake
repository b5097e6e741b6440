# The timer settings reader belongs to the overlay engine's timer item.
target_link_libraries(editor_logic PUBLIC overlayer)
