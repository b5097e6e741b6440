# The timer settings reader belongs to the overlay engine's timer item.
target_link_libraries(editor_logic PUBLIC overlayer)
# The title toolkit builds SVG pictures, clip effects and time switchers.
target_link_libraries(editor_logic PUBLIC gfxbase gfxsvg libVQtUtil)
# The provider wraps a moved overlay in a frame item of the editing scene.
target_link_libraries(editor_logic PUBLIC editscene)
