# The layers of the source tree, lowest first: a file or target may use its own layer and those below.
# The platform libraries; the real-time player and its control facade; everything else (the editor,
# its processing algorithms and inter-process code, the capture program).
set(KW_LAYER_0 platform)
set(KW_LAYER_1 RTPlayer VQt)
set(KW_LAYER_2 App Proc ext)
# The shared test harness, which the tests of every layer use.
set(KW_LAYER_HARNESS tests/support)

# kw_layer_of(<out> <path relative to the source root>): 0, 1 or 2; "harness"; or empty outside the layers.
function(kw_layer_of out path)
    foreach(layer 0 1 2 HARNESS)
        foreach(top ${KW_LAYER_${layer}})
            if(path MATCHES "^${top}/")
                if(layer STREQUAL "HARNESS")
                    set(${out} harness PARENT_SCOPE)
                else()
                    set(${out} ${layer} PARENT_SCOPE)
                endif()
                return()
            endif()
        endforeach()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()
