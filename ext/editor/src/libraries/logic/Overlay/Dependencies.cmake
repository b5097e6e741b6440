# The timer settings reader belongs to the overlay engine's timer item. Private: the engine's items are
# widgets-module classes, which the logic layer does not hand to its users.
target_link_libraries(editor_logic PRIVATE overlayer)
