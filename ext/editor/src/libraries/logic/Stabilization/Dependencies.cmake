# The stabilizer tells pixel formats apart by the decoder library's own description of them.
target_link_libraries(editor_logic PRIVATE PkgConfig::FFMPEG)
