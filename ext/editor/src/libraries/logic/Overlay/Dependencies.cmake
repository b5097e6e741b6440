# The timer settings reader belongs to the overlay engine's timer item, the title toolkit builds SVG
# pictures, clip effects and time switchers, and the provider wraps a moved overlay in a frame item of
# the editing scene. Private: these are widgets-module classes, which the logic layer does not hand to
# its users.
target_link_libraries(editor_logic PRIVATE overlayer gfxbase gfxsvg libVQtUtil editscene)
