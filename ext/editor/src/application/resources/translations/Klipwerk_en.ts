<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>editorModel</name>
    <message>
        <source>AddNoiseBlackNWhiteHigh</source>
        <translation>Add noise black-and-white high</translation>
    </message>
    <message>
        <source>AddNoiseBlackNWhiteHighest</source>
        <translation>Add noise black-and-white highest</translation>
    </message>
    <message>
        <source>AddNoiseBlackNWhiteLow</source>
        <translation>Add noise black-and-white low</translation>
    </message>
    <message>
        <source>AddNoiseColorfulHigh</source>
        <translation>Add noise colorful high</translation>
    </message>
    <message>
        <source>AddNoiseColorfulHighest</source>
        <translation>Add noise colorful highest</translation>
    </message>
    <message>
        <source>AddNoiseColorfulLow</source>
        <translation>Add noise colorful low</translation>
    </message>
    <message>
        <source>Audio_TryMore</source>
        <translation>More sounds</translation>
    </message>
    <message>
        <source>BarnDoorCorners</source>
        <translation>Barn door corners</translation>
    </message>
    <message>
        <source>BarnDoorHorisontal</source>
        <translation>Barn door horizontal</translation>
    </message>
    <message>
        <source>BarnDoorVertical</source>
        <translation>Barn door vertical</translation>
    </message>
    <message>
        <source>Bgr_TryMore</source>
        <translation>More backgrounds</translation>
    </message>
    <message>
        <source>Blinds - Down</source>
        <translation>Blinds - Down</translation>
    </message>
    <message>
        <source>BlurIn</source>
        <translation>Blur in</translation>
    </message>
    <message>
        <source>BlurInOut</source>
        <translation>Blur in and out</translation>
    </message>
    <message>
        <source>BlurIntense</source>
        <translation>Blur intense</translation>
    </message>
    <message>
        <source>BlurMild</source>
        <translation>Blur mild</translation>
    </message>
    <message>
        <source>BlurOut</source>
        <translation>Blur out</translation>
    </message>
    <message>
        <source>BokehBlurBang</source>
        <translation>Bokeh blur bang</translation>
    </message>
    <message>
        <source>BokehBlurBlossom</source>
        <translation>Bokeh blur blossom</translation>
    </message>
    <message>
        <source>BokehBlurBokeh</source>
        <translation>Bokeh blur bokeh</translation>
    </message>
    <message>
        <source>BokehBlurButterfly</source>
        <translation>Bokeh blur butterfly</translation>
    </message>
    <message>
        <source>BokehBlurClover</source>
        <translation>Bokeh blur clover</translation>
    </message>
    <message>
        <source>BokehBlurDiamond</source>
        <translation>Bokeh blur diamond</translation>
    </message>
    <message>
        <source>BokehBlurHeart</source>
        <translation>Bokeh blur heart</translation>
    </message>
    <message>
        <source>BokehBlurRedstar</source>
        <translation>Bokeh blur red star</translation>
    </message>
    <message>
        <source>BokehBlurSnowflake</source>
        <translation>Bokeh blur snowflake</translation>
    </message>
    <message>
        <source>CameraShake</source>
        <translation>Camera shake</translation>
    </message>
    <message>
        <source>CircleIn</source>
        <translation>Circle in</translation>
    </message>
    <message>
        <source>CircleOut</source>
        <translation>Circle out</translation>
    </message>
    <message>
        <source>ColorBrushSketch</source>
        <translation>Color brush sketch</translation>
    </message>
    <message>
        <source>ColorBrushUnderpainting</source>
        <translation>Color brush underpainting</translation>
    </message>
    <message>
        <source>ColorFilter_01</source>
        <translation>Color filter 1</translation>
    </message>
    <message>
        <source>ColorFilter_02</source>
        <translation>Color filter 2</translation>
    </message>
    <message>
        <source>ColorFilter_03</source>
        <translation>Color filter 3</translation>
    </message>
    <message>
        <source>ColorFilter_04</source>
        <translation>Color filter 4</translation>
    </message>
    <message>
        <source>ColorFilter_05</source>
        <translation>Color filter 5</translation>
    </message>
    <message>
        <source>ColorFilter_06</source>
        <translation>Color filter 6</translation>
    </message>
    <message>
        <source>ColorFilter_07</source>
        <translation>Color filter 7</translation>
    </message>
    <message>
        <source>ColorFilter_08</source>
        <translation>Color filter 8</translation>
    </message>
    <message>
        <source>ColorFilter_09</source>
        <translation>Color filter 9</translation>
    </message>
    <message>
        <source>ColorFilter_10</source>
        <translation>Color filter 10</translation>
    </message>
    <message>
        <source>ColorFilter_11</source>
        <translation>Color filter 11</translation>
    </message>
    <message>
        <source>ColorFilter_12</source>
        <translation>Color filter 12</translation>
    </message>
    <message>
        <source>ColorFilter_13</source>
        <translation>Color filter 13</translation>
    </message>
    <message>
        <source>ColorFilter_14</source>
        <translation>Color filter 14</translation>
    </message>
    <message>
        <source>ColorFilter_15</source>
        <translation>Color filter 15</translation>
    </message>
    <message>
        <source>ColorFilter_16</source>
        <translation>Color filter 16</translation>
    </message>
    <message>
        <source>ColorFilter_17</source>
        <translation>Color filter 17</translation>
    </message>
    <message>
        <source>ColorFilter_18</source>
        <translation>Color filter 18</translation>
    </message>
    <message>
        <source>ColorFilter_19</source>
        <translation>Color filter 19</translation>
    </message>
    <message>
        <source>ColorFilter_20</source>
        <translation>Color filter 20</translation>
    </message>
    <message>
        <source>ColorFilter_21</source>
        <translation>Color filter 21</translation>
    </message>
    <message>
        <source>ColorFilter_22</source>
        <translation>Color filter 22</translation>
    </message>
    <message>
        <source>ColorFilter_23</source>
        <translation>Color filter 23</translation>
    </message>
    <message>
        <source>ColorFilter_24</source>
        <translation>Color filter 24</translation>
    </message>
    <message>
        <source>ColorFilter_25</source>
        <translation>Color filter 25</translation>
    </message>
    <message>
        <source>ColorFilter_26</source>
        <translation>Color filter 26</translation>
    </message>
    <message>
        <source>ColorFilter_27</source>
        <translation>Color filter 27</translation>
    </message>
    <message>
        <source>ColorFilter_28</source>
        <translation>Color filter 28</translation>
    </message>
    <message>
        <source>ColorFilter_29</source>
        <translation>Color filter 29</translation>
    </message>
    <message>
        <source>ColorFilter_30</source>
        <translation>Color filter 30</translation>
    </message>
    <message>
        <source>ColorFilter_31</source>
        <translation>Color filter 31</translation>
    </message>
    <message>
        <source>ColorFilter_32</source>
        <translation>Color filter 32</translation>
    </message>
    <message>
        <source>ColorFilter_33</source>
        <translation>Color filter 33</translation>
    </message>
    <message>
        <source>ColorFilter_34</source>
        <translation>Color filter 34</translation>
    </message>
    <message>
        <source>ColorFilter_35</source>
        <translation>Color filter 35</translation>
    </message>
    <message>
        <source>ColorFilter_36</source>
        <translation>Color filter 36</translation>
    </message>
    <message>
        <source>ColorMixBurn</source>
        <translation>Color mix burn</translation>
    </message>
    <message>
        <source>ColorMixExchangeBlue</source>
        <translation>Color mix exchange blue</translation>
    </message>
    <message>
        <source>ColorMixExchangeGreen</source>
        <translation>Color mix exchange green</translation>
    </message>
    <message>
        <source>ColorMixExchangeRed</source>
        <translation>Color mix exchange red</translation>
    </message>
    <message>
        <source>ColorSelectBlue</source>
        <translation>Color select blue</translation>
    </message>
    <message>
        <source>ColorSelectGreen</source>
        <translation>Color select green</translation>
    </message>
    <message>
        <source>ColorSelectRed</source>
        <translation>Color select red</translation>
    </message>
    <message>
        <source>Cross 1</source>
        <translation>Cross 1</translation>
    </message>
    <message>
        <source>Cross 2</source>
        <translation>Cross 2</translation>
    </message>
    <message>
        <source>Cross Zoom - In</source>
        <translation>Cross Zoom - In</translation>
    </message>
    <message>
        <source>Cross Zoom - In - Out</source>
        <translation>Cross Zoom - In - Out</translation>
    </message>
    <message>
        <source>Cross Zoom - Out</source>
        <translation>Cross Zoom - Out</translation>
    </message>
    <message>
        <source>Crossfade</source>
        <translation>Crossfade</translation>
    </message>
    <message>
        <source>Cube</source>
        <translation>Cube</translation>
    </message>
    <message>
        <source>Desc AddNoiseBlackNWhiteHigh</source>
        <translation>The "Add noise black-and-white high" effect</translation>
    </message>
    <message>
        <source>Desc AddNoiseBlackNWhiteHighest</source>
        <translation>The "Add noise black-and-white highest" effect</translation>
    </message>
    <message>
        <source>Desc AddNoiseBlackNWhiteLow</source>
        <translation>The "Add noise black-and-white low" effect</translation>
    </message>
    <message>
        <source>Desc AddNoiseColorfulHigh</source>
        <translation>The "Add noise colorful high" effect</translation>
    </message>
    <message>
        <source>Desc AddNoiseColorfulHighest</source>
        <translation>The "Add noise colorful highest" effect</translation>
    </message>
    <message>
        <source>Desc AddNoiseColorfulLow</source>
        <translation>The "Add noise colorful low" effect</translation>
    </message>
    <message>
        <source>Desc Audio_TryMore</source>
        <translation>Find more sound effects online</translation>
    </message>
    <message>
        <source>Desc BarnDoorCorners</source>
        <translation>The "Barn door corners" transition</translation>
    </message>
    <message>
        <source>Desc BarnDoorHorisontal</source>
        <translation>The "Barn door horizontal" transition</translation>
    </message>
    <message>
        <source>Desc BarnDoorVertical</source>
        <translation>The "Barn door vertical" transition</translation>
    </message>
    <message>
        <source>Desc Bgr_TryMore</source>
        <translation>Find more backgrounds online</translation>
    </message>
    <message>
        <source>Desc Blinds - Down</source>
        <translation>The "Blinds - Down" transition</translation>
    </message>
    <message>
        <source>Desc BlurIn</source>
        <translation>The "Blur in" transition</translation>
    </message>
    <message>
        <source>Desc BlurInOut</source>
        <translation>The "Blur in and out" transition</translation>
    </message>
    <message>
        <source>Desc BlurIntense</source>
        <translation>The "Blur intense" effect</translation>
    </message>
    <message>
        <source>Desc BlurMild</source>
        <translation>The "Blur mild" effect</translation>
    </message>
    <message>
        <source>Desc BlurOut</source>
        <translation>The "Blur out" transition</translation>
    </message>
    <message>
        <source>Desc BokehBlurBang</source>
        <translation>The "Bokeh blur bang" effect</translation>
    </message>
    <message>
        <source>Desc BokehBlurBlossom</source>
        <translation>The "Bokeh blur blossom" effect</translation>
    </message>
    <message>
        <source>Desc BokehBlurBokeh</source>
        <translation>The "Bokeh blur bokeh" effect</translation>
    </message>
    <message>
        <source>Desc BokehBlurButterfly</source>
        <translation>The "Bokeh blur butterfly" effect</translation>
    </message>
    <message>
        <source>Desc BokehBlurClover</source>
        <translation>The "Bokeh blur clover" effect</translation>
    </message>
    <message>
        <source>Desc BokehBlurDiamond</source>
        <translation>The "Bokeh blur diamond" effect</translation>
    </message>
    <message>
        <source>Desc BokehBlurHeart</source>
        <translation>The "Bokeh blur heart" effect</translation>
    </message>
    <message>
        <source>Desc BokehBlurRedstar</source>
        <translation>The "Bokeh blur red star" effect</translation>
    </message>
    <message>
        <source>Desc BokehBlurSnowflake</source>
        <translation>The "Bokeh blur snowflake" effect</translation>
    </message>
    <message>
        <source>Desc CameraShake</source>
        <translation>The "Camera shake" effect</translation>
    </message>
    <message>
        <source>Desc CircleIn</source>
        <translation>The "Circle in" transition</translation>
    </message>
    <message>
        <source>Desc CircleOut</source>
        <translation>The "Circle out" transition</translation>
    </message>
    <message>
        <source>Desc ColorBrushSketch</source>
        <translation>The "Color brush sketch" effect</translation>
    </message>
    <message>
        <source>Desc ColorBrushUnderpainting</source>
        <translation>The "Color brush underpainting" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_01</source>
        <translation>The "Color filter 1" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_02</source>
        <translation>The "Color filter 2" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_03</source>
        <translation>The "Color filter 3" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_04</source>
        <translation>The "Color filter 4" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_05</source>
        <translation>The "Color filter 5" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_06</source>
        <translation>The "Color filter 6" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_07</source>
        <translation>The "Color filter 7" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_08</source>
        <translation>The "Color filter 8" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_09</source>
        <translation>The "Color filter 9" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_10</source>
        <translation>The "Color filter 10" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_11</source>
        <translation>The "Color filter 11" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_12</source>
        <translation>The "Color filter 12" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_13</source>
        <translation>The "Color filter 13" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_14</source>
        <translation>The "Color filter 14" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_15</source>
        <translation>The "Color filter 15" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_16</source>
        <translation>The "Color filter 16" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_17</source>
        <translation>The "Color filter 17" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_18</source>
        <translation>The "Color filter 18" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_19</source>
        <translation>The "Color filter 19" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_20</source>
        <translation>The "Color filter 20" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_21</source>
        <translation>The "Color filter 21" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_22</source>
        <translation>The "Color filter 22" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_23</source>
        <translation>The "Color filter 23" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_24</source>
        <translation>The "Color filter 24" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_25</source>
        <translation>The "Color filter 25" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_26</source>
        <translation>The "Color filter 26" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_27</source>
        <translation>The "Color filter 27" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_28</source>
        <translation>The "Color filter 28" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_29</source>
        <translation>The "Color filter 29" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_30</source>
        <translation>The "Color filter 30" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_31</source>
        <translation>The "Color filter 31" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_32</source>
        <translation>The "Color filter 32" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_33</source>
        <translation>The "Color filter 33" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_34</source>
        <translation>The "Color filter 34" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_35</source>
        <translation>The "Color filter 35" effect</translation>
    </message>
    <message>
        <source>Desc ColorFilter_36</source>
        <translation>The "Color filter 36" effect</translation>
    </message>
    <message>
        <source>Desc ColorMixBurn</source>
        <translation>The "Color mix burn" effect</translation>
    </message>
    <message>
        <source>Desc ColorMixExchangeBlue</source>
        <translation>The "Color mix exchange blue" effect</translation>
    </message>
    <message>
        <source>Desc ColorMixExchangeGreen</source>
        <translation>The "Color mix exchange green" effect</translation>
    </message>
    <message>
        <source>Desc ColorMixExchangeRed</source>
        <translation>The "Color mix exchange red" effect</translation>
    </message>
    <message>
        <source>Desc ColorSelectBlue</source>
        <translation>The "Color select blue" effect</translation>
    </message>
    <message>
        <source>Desc ColorSelectGreen</source>
        <translation>The "Color select green" effect</translation>
    </message>
    <message>
        <source>Desc ColorSelectRed</source>
        <translation>The "Color select red" effect</translation>
    </message>
    <message>
        <source>Desc Cross 1</source>
        <translation>The "Cross 1" transition</translation>
    </message>
    <message>
        <source>Desc Cross 2</source>
        <translation>The "Cross 2" transition</translation>
    </message>
    <message>
        <source>Desc Cross Zoom - In</source>
        <translation>The "Cross Zoom - In" transition</translation>
    </message>
    <message>
        <source>Desc Cross Zoom - In - Out</source>
        <translation>The "Cross Zoom - In - Out" transition</translation>
    </message>
    <message>
        <source>Desc Cross Zoom - Out</source>
        <translation>The "Cross Zoom - Out" transition</translation>
    </message>
    <message>
        <source>Desc Crossfade</source>
        <translation>The "Crossfade" transition</translation>
    </message>
    <message>
        <source>Desc Cube</source>
        <translation>The "Cube" transition</translation>
    </message>
    <message>
        <source>Desc DiffuseHigh</source>
        <translation>The "Diffuse high" effect</translation>
    </message>
    <message>
        <source>Desc DiffuseLow</source>
        <translation>The "Diffuse low" effect</translation>
    </message>
    <message>
        <source>Desc Dilation</source>
        <translation>The "Dilation" effect</translation>
    </message>
    <message>
        <source>Desc DirectCrossFadeDown</source>
        <translation>The "Direct cross fade down" transition</translation>
    </message>
    <message>
        <source>Desc DirectCrossFadeLeft</source>
        <translation>The "Direct cross fade left" transition</translation>
    </message>
    <message>
        <source>Desc DirectCrossFadeLeftUp</source>
        <translation>The "Direct cross fade left up" transition</translation>
    </message>
    <message>
        <source>Desc DirectCrossFadeRight</source>
        <translation>The "Direct cross fade right" transition</translation>
    </message>
    <message>
        <source>Desc DirectCrossFadeRightUp</source>
        <translation>The "Direct cross fade right up" transition</translation>
    </message>
    <message>
        <source>Desc DirectCrossFadeUp</source>
        <translation>The "Direct cross fade up" transition</translation>
    </message>
    <message>
        <source>Desc Disintegrate</source>
        <translation>The "Disintegrate" transition</translation>
    </message>
    <message>
        <source>Desc Echo</source>
        <translation>The "Echo" sound effect</translation>
    </message>
    <message>
        <source>Desc Erosion</source>
        <translation>The "Erosion" effect</translation>
    </message>
    <message>
        <source>Desc FadeInFadeOut</source>
        <translation>The "Fade in, fade out" transition</translation>
    </message>
    <message>
        <source>Desc FilmStripInline</source>
        <translation>The "Film strip inline" effect</translation>
    </message>
    <message>
        <source>Desc FilmStripPanels</source>
        <translation>The "Film strip panels" effect</translation>
    </message>
    <message>
        <source>Desc FilmStripSpider</source>
        <translation>The "Film strip spider" effect</translation>
    </message>
    <message>
        <source>Desc FindEdges</source>
        <translation>The "Find edges" effect</translation>
    </message>
    <message>
        <source>Desc FindEdgesSketch</source>
        <translation>The "Find edges sketch" effect</translation>
    </message>
    <message>
        <source>Desc FishEyeBack</source>
        <translation>The "Fish eye back" effect</translation>
    </message>
    <message>
        <source>Desc FishEyeFront</source>
        <translation>The "Fish eye front" effect</translation>
    </message>
    <message>
        <source>Desc FixVertVideo</source>
        <translation>The "Fix vertical video" effect</translation>
    </message>
    <message>
        <source>Desc Flash</source>
        <translation>The "Flash" transition</translation>
    </message>
    <message>
        <source>Desc FlipBoth</source>
        <translation>The "Flip both" effect</translation>
    </message>
    <message>
        <source>Desc FlipHorizontal</source>
        <translation>The "Flip horizontal" effect</translation>
    </message>
    <message>
        <source>Desc FlipVertical</source>
        <translation>The "Flip vertical" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsAutumn</source>
        <translation>The "Autumn leaves" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsBaloons</source>
        <translation>The "Flying balloons" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsBunny</source>
        <translation>The "Flying bunny" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsCupids</source>
        <translation>The "Flying cupids" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsGifts</source>
        <translation>The "Flying gifts" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsHalloween</source>
        <translation>The "Flying Halloween" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsHearts</source>
        <translation>The "Flying hearts" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsLoveLetter</source>
        <translation>The "Flying love letters" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsPaperPlanes</source>
        <translation>The "Paper planes" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsRainyDay</source>
        <translation>The "Rainy day" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsRoses</source>
        <translation>The "Flying roses" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsSakura</source>
        <translation>The "Flying sakura" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsStars</source>
        <translation>The "Flying stars" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsUp</source>
        <translation>The "Flying upwards" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsWinter1</source>
        <translation>The "Winter 1" effect</translation>
    </message>
    <message>
        <source>Desc FlyingObjectsWinter2</source>
        <translation>The "Winter 2" effect</translation>
    </message>
    <message>
        <source>Desc GlassMosaic</source>
        <translation>The "Glass mosaic" effect</translation>
    </message>
    <message>
        <source>Desc HalfToneBlue</source>
        <translation>The "Halftone blue" effect</translation>
    </message>
    <message>
        <source>Desc HalfToneColour</source>
        <translation>The "Halftone colour" effect</translation>
    </message>
    <message>
        <source>Desc HalfTonePurple</source>
        <translation>The "Halftone purple" effect</translation>
    </message>
    <message>
        <source>Desc HalfToneWhite</source>
        <translation>The "Halftone white" effect</translation>
    </message>
    <message>
        <source>Desc HalfToneYellow</source>
        <translation>The "Halftone yellow" effect</translation>
    </message>
    <message>
        <source>Desc Invert</source>
        <translation>The "Invert" effect</translation>
    </message>
    <message>
        <source>Desc KenBurnsIntense</source>
        <translation>The "Ken Burns intense" transition</translation>
    </message>
    <message>
        <source>Desc KenBurnsSharp</source>
        <translation>The "Ken Burns sharp" transition</translation>
    </message>
    <message>
        <source>Desc KenBurnsSmooth</source>
        <translation>The "Ken Burns smooth" transition</translation>
    </message>
    <message>
        <source>Desc Lens - From Center</source>
        <translation>The "Lens - From Center" transition</translation>
    </message>
    <message>
        <source>Desc Lens - Right Down</source>
        <translation>The "Lens - Right Down" transition</translation>
    </message>
    <message>
        <source>Desc Lens - Right Up</source>
        <translation>The "Lens - Right Up" transition</translation>
    </message>
    <message>
        <source>Desc LensFlare1</source>
        <translation>The "Lens flare 1" effect</translation>
    </message>
    <message>
        <source>Desc LensFlare2</source>
        <translation>The "Lens flare 2" effect</translation>
    </message>
    <message>
        <source>Desc LensFlare3</source>
        <translation>The "Lens flare 3" effect</translation>
    </message>
    <message>
        <source>Desc LensFlare4</source>
        <translation>The "Lens flare 4" effect</translation>
    </message>
    <message>
        <source>Desc LensFlare5</source>
        <translation>The "Lens flare 5" effect</translation>
    </message>
    <message>
        <source>Desc LensFlare6</source>
        <translation>The "Lens flare 6" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks1</source>
        <translation>The "Light leaks 1" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks10</source>
        <translation>The "Light leaks 10" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks11</source>
        <translation>The "Light leaks 11" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks12</source>
        <translation>The "Light leaks 12" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks13</source>
        <translation>The "Light leaks 13" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks14</source>
        <translation>The "Light leaks 14" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks15</source>
        <translation>The "Light leaks 15" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks16</source>
        <translation>The "Light leaks 16" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks2</source>
        <translation>The "Light leaks 2" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks3</source>
        <translation>The "Light leaks 3" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks4</source>
        <translation>The "Light leaks 4" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks5</source>
        <translation>The "Light leaks 5" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks6</source>
        <translation>The "Light leaks 6" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks7</source>
        <translation>The "Light leaks 7" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks8</source>
        <translation>The "Light leaks 8" effect</translation>
    </message>
    <message>
        <source>Desc LightLeaks9</source>
        <translation>The "Light leaks 9" effect</translation>
    </message>
    <message>
        <source>Desc MatrixMediumBlocksSmooth</source>
        <translation>The "Matrix medium blocks smooth" transition</translation>
    </message>
    <message>
        <source>Desc MatrixSmallBlocksSmooth</source>
        <translation>The "Matrix small blocks smooth" transition</translation>
    </message>
    <message>
        <source>Desc MirrorHorizontal</source>
        <translation>The "Mirror horizontal" effect</translation>
    </message>
    <message>
        <source>Desc MirrorKaledoscope</source>
        <translation>The "Kaleidoscope mirror" effect</translation>
    </message>
    <message>
        <source>Desc MirrorVertical</source>
        <translation>The "Mirror vertical" effect</translation>
    </message>
    <message>
        <source>Desc Mosaic</source>
        <translation>The "Mosaic" transition</translation>
    </message>
    <message>
        <source>Desc MosaicLargeAvge</source>
        <translation>The "Mosaic large average" effect</translation>
    </message>
    <message>
        <source>Desc MosaicLargeIntrpl</source>
        <translation>The "Mosaic large interpolated" effect</translation>
    </message>
    <message>
        <source>Desc MosaicMediumAvge</source>
        <translation>The "Mosaic medium average" effect</translation>
    </message>
    <message>
        <source>Desc MosaicMediumIntrpl</source>
        <translation>The "Mosaic medium interpolated" effect</translation>
    </message>
    <message>
        <source>Desc MosaicSmallAvge</source>
        <translation>The "Mosaic small average" effect</translation>
    </message>
    <message>
        <source>Desc MosaicSmallIntrpl</source>
        <translation>The "Mosaic small interpolated" effect</translation>
    </message>
    <message>
        <source>Desc MotionBlur</source>
        <translation>The "Motion blur" effect</translation>
    </message>
    <message>
        <source>Desc Muffle</source>
        <translation>The "Muffle" sound effect</translation>
    </message>
    <message>
        <source>Desc Music_TryMore</source>
        <translation>Find more music for your films online</translation>
    </message>
    <message>
        <source>Desc OilPaintBigBrush</source>
        <translation>The "Oil paint big brush" effect</translation>
    </message>
    <message>
        <source>Desc OilPaintSmallBrush</source>
        <translation>The "Oil paint small brush" effect</translation>
    </message>
    <message>
        <source>Desc Origami2Flaps</source>
        <translation>The "Origami 2 flaps" transition</translation>
    </message>
    <message>
        <source>Desc Origami4PleatsRight</source>
        <translation>The "Origami 4 pleats right" transition</translation>
    </message>
    <message>
        <source>Desc OrigamiValley</source>
        <translation>The "Origami valley" transition</translation>
    </message>
    <message>
        <source>Desc Page Turn - Left Up</source>
        <translation>The "Page Turn - Left Up" transition</translation>
    </message>
    <message>
        <source>Desc Page Turn - Right Up</source>
        <translation>The "Page Turn - Right Up" transition</translation>
    </message>
    <message>
        <source>Desc Page Turn 2 - Left Up</source>
        <translation>The "Page Turn 2 - Left Up" transition</translation>
    </message>
    <message>
        <source>Desc Page Turn 2 - Right Up</source>
        <translation>The "Page Turn 2 - Right Up" transition</translation>
    </message>
    <message>
        <source>Desc Phone</source>
        <translation>The "Phone" sound effect</translation>
    </message>
    <message>
        <source>Desc Pieces</source>
        <translation>The "Pieces" transition</translation>
    </message>
    <message>
        <source>Desc Pinwheel - 13</source>
        <translation>The "Pinwheel - 13" transition</translation>
    </message>
    <message>
        <source>Desc Pinwheel - 5</source>
        <translation>The "Pinwheel - 5" transition</translation>
    </message>
    <message>
        <source>Desc PitchHigh</source>
        <translation>The "Pitch high" sound effect</translation>
    </message>
    <message>
        <source>Desc PitchLow</source>
        <translation>The "Pitch low" sound effect</translation>
    </message>
    <message>
        <source>Desc PitchVeryHigh</source>
        <translation>The "Pitch very high" sound effect</translation>
    </message>
    <message>
        <source>Desc PitchVeryLow</source>
        <translation>The "Pitch very low" sound effect</translation>
    </message>
    <message>
        <source>Desc Pixels 1</source>
        <translation>The "Pixels 1" transition</translation>
    </message>
    <message>
        <source>Desc Pixels 2</source>
        <translation>The "Pixels 2" transition</translation>
    </message>
    <message>
        <source>Desc PopArt16Tiles</source>
        <translation>The "Pop art 16 tiles" effect</translation>
    </message>
    <message>
        <source>Desc PopArt25Tiles</source>
        <translation>The "Pop art 25 tiles" effect</translation>
    </message>
    <message>
        <source>Desc PopArt4Tiles</source>
        <translation>The "Pop art 4 tiles" effect</translation>
    </message>
    <message>
        <source>Desc PopArt9Tiles</source>
        <translation>The "Pop art 9 tiles" effect</translation>
    </message>
    <message>
        <source>Desc Posterize</source>
        <translation>The "Posterize" effect</translation>
    </message>
    <message>
        <source>Desc Push - Down</source>
        <translation>The "Push - Down" transition</translation>
    </message>
    <message>
        <source>Desc Push - Left</source>
        <translation>The "Push - Left" transition</translation>
    </message>
    <message>
        <source>Desc Push - Right</source>
        <translation>The "Push - Right" transition</translation>
    </message>
    <message>
        <source>Desc Push - Up</source>
        <translation>The "Push - Up" transition</translation>
    </message>
    <message>
        <source>Desc Puzzle Circle</source>
        <translation>The "Puzzle Circle" transition</translation>
    </message>
    <message>
        <source>Desc Puzzle Left</source>
        <translation>The "Puzzle Left" transition</translation>
    </message>
    <message>
        <source>Desc Puzzle Middle</source>
        <translation>The "Puzzle Middle" transition</translation>
    </message>
    <message>
        <source>Desc Puzzle Right</source>
        <translation>The "Puzzle Right" transition</translation>
    </message>
    <message>
        <source>Desc RadialClockwise</source>
        <translation>The "Radial clockwise" transition</translation>
    </message>
    <message>
        <source>Desc RadialCounterclockwise</source>
        <translation>The "Radial counterclockwise" transition</translation>
    </message>
    <message>
        <source>Desc Radio</source>
        <translation>The "Radio" sound effect</translation>
    </message>
    <message>
        <source>Desc RetroArtefactsHigh</source>
        <translation>The "Retro artefacts high" effect</translation>
    </message>
    <message>
        <source>Desc RetroArtefactsLow</source>
        <translation>The "Retro artefacts low" effect</translation>
    </message>
    <message>
        <source>Desc RetroColorsGrayscale</source>
        <translation>The "Retro colors grayscale" effect</translation>
    </message>
    <message>
        <source>Desc RetroColorsRetro</source>
        <translation>The "Retro colors retro" effect</translation>
    </message>
    <message>
        <source>Desc RetroColorsS70</source>
        <translation>The "Retro colors 70s" effect</translation>
    </message>
    <message>
        <source>Desc RetroColorsSepia</source>
        <translation>The "Retro colors sepia" effect</translation>
    </message>
    <message>
        <source>Desc Reverberation1</source>
        <translation>The "Reverberation 1" sound effect</translation>
    </message>
    <message>
        <source>Desc Reverberation2</source>
        <translation>The "Reverberation 2" sound effect</translation>
    </message>
    <message>
        <source>Desc Reverberation3</source>
        <translation>The "Reverberation 3" sound effect</translation>
    </message>
    <message>
        <source>Desc Reverberation4</source>
        <translation>The "Reverberation 4" sound effect</translation>
    </message>
    <message>
        <source>Desc Ripple - Smooth</source>
        <translation>The "Ripple - Smooth" transition</translation>
    </message>
    <message>
        <source>Desc Ripple2WavesFromCenter</source>
        <translation>The "Ripple 2 waves from center" transition</translation>
    </message>
    <message>
        <source>Desc Ripple2WavesRightUp</source>
        <translation>The "Ripple 2 waves right up" transition</translation>
    </message>
    <message>
        <source>Desc Ripple3WavesLeftDown</source>
        <translation>The "Ripple 3 waves left down" transition</translation>
    </message>
    <message>
        <source>Desc Ripple4WavesRightDown</source>
        <translation>The "Ripple 4 waves right down" transition</translation>
    </message>
    <message>
        <source>Desc Robot</source>
        <translation>The "Robot" sound effect</translation>
    </message>
    <message>
        <source>Desc Roll - Left</source>
        <translation>The "Roll - Left" transition</translation>
    </message>
    <message>
        <source>Desc Roll - Thick Unroll Down</source>
        <translation>The "Roll - Thick Unroll Down" transition</translation>
    </message>
    <message>
        <source>Desc Scale - In</source>
        <translation>The "Scale - In" transition</translation>
    </message>
    <message>
        <source>Desc Scale - Out</source>
        <translation>The "Scale - Out" transition</translation>
    </message>
    <message>
        <source>Desc SharpenHigh</source>
        <translation>The "Sharpen high" effect</translation>
    </message>
    <message>
        <source>Desc SharpenLow</source>
        <translation>The "Sharpen low" effect</translation>
    </message>
    <message>
        <source>Desc Shatter - Large Blocks</source>
        <translation>The "Shatter - Large Blocks" transition</translation>
    </message>
    <message>
        <source>Desc Shatter - Large Blocks Down</source>
        <translation>The "Shatter - Large Blocks Down" transition</translation>
    </message>
    <message>
        <source>Desc Shatter - Medium Blocks</source>
        <translation>The "Shatter - Medium Blocks" transition</translation>
    </message>
    <message>
        <source>Desc Shatter - Small Blocks Up</source>
        <translation>The "Shatter - Small Blocks Up" transition</translation>
    </message>
    <message>
        <source>Desc SlideDown</source>
        <translation>The "Slide down" transition</translation>
    </message>
    <message>
        <source>Desc SlideRight</source>
        <translation>The "Slide right" transition</translation>
    </message>
    <message>
        <source>Desc SlideRightDown</source>
        <translation>The "Slide right down" transition</translation>
    </message>
    <message>
        <source>Desc SlidingDoorHorisontal</source>
        <translation>The "Sliding door horizontal" transition</translation>
    </message>
    <message>
        <source>Desc SlidingDoorVertical</source>
        <translation>The "Sliding door vertical" transition</translation>
    </message>
    <message>
        <source>Desc SmearDown</source>
        <translation>The "Smear down" transition</translation>
    </message>
    <message>
        <source>Desc SmearLeft</source>
        <translation>The "Smear left" transition</translation>
    </message>
    <message>
        <source>Desc SmearLeftDown</source>
        <translation>The "Smear left down" transition</translation>
    </message>
    <message>
        <source>Desc SmearRight</source>
        <translation>The "Smear right" transition</translation>
    </message>
    <message>
        <source>Desc SmearRightDown</source>
        <translation>The "Smear right down" transition</translation>
    </message>
    <message>
        <source>Desc SmearUp</source>
        <translation>The "Smear up" transition</translation>
    </message>
    <message>
        <source>Desc SnakeMidThickSmooth</source>
        <translation>The "Snake mid-thick smooth" transition</translation>
    </message>
    <message>
        <source>Desc SnakeThinSharp</source>
        <translation>The "Snake thin sharp" transition</translation>
    </message>
    <message>
        <source>Desc SnakeTickSmooth</source>
        <translation>The "Snake thick smooth" transition</translation>
    </message>
    <message>
        <source>Desc Spin - In</source>
        <translation>The "Spin - In" transition</translation>
    </message>
    <message>
        <source>Desc Spin - Out</source>
        <translation>The "Spin - Out" transition</translation>
    </message>
    <message>
        <source>Desc Spiral - From Center</source>
        <translation>The "Spiral - From Center" transition</translation>
    </message>
    <message>
        <source>Desc Spiral - Left Up</source>
        <translation>The "Spiral - Left Up" transition</translation>
    </message>
    <message>
        <source>Desc Spiral - Right Down</source>
        <translation>The "Spiral - Right Down" transition</translation>
    </message>
    <message>
        <source>Desc StripesNarrow</source>
        <translation>The "Stripes narrow" effect</translation>
    </message>
    <message>
        <source>Desc StripesVeryNarrow</source>
        <translation>The "Stripes very narrow" effect</translation>
    </message>
    <message>
        <source>Desc TiltShiftLower</source>
        <translation>The "Tilt shift lower" effect</translation>
    </message>
    <message>
        <source>Desc TiltShiftMiddle</source>
        <translation>The "Tilt shift middle" effect</translation>
    </message>
    <message>
        <source>Desc TiltShiftUpper</source>
        <translation>The "Tilt shift upper" effect</translation>
    </message>
    <message>
        <source>Desc Twirl</source>
        <translation>The "Twirl" effect</translation>
    </message>
    <message>
        <source>Desc Twist - Down</source>
        <translation>The "Twist - Down" transition</translation>
    </message>
    <message>
        <source>Desc Twist - Left</source>
        <translation>The "Twist - Left" transition</translation>
    </message>
    <message>
        <source>Desc Twist - Left Down</source>
        <translation>The "Twist - Left Down" transition</translation>
    </message>
    <message>
        <source>Desc Twist - Left Up</source>
        <translation>The "Twist - Left Up" transition</translation>
    </message>
    <message>
        <source>Desc Twist - Right</source>
        <translation>The "Twist - Right" transition</translation>
    </message>
    <message>
        <source>Desc Twist - Right Down</source>
        <translation>The "Twist - Right Down" transition</translation>
    </message>
    <message>
        <source>Desc Twist - Right Up</source>
        <translation>The "Twist - Right Up" transition</translation>
    </message>
    <message>
        <source>Desc Twist - Up</source>
        <translation>The "Twist - Up" transition</translation>
    </message>
    <message>
        <source>Desc VHS</source>
        <translation>The "VHS" effect</translation>
    </message>
    <message>
        <source>Desc Vertigo</source>
        <translation>The "Vertigo" effect</translation>
    </message>
    <message>
        <source>Desc Video_TryMore</source>
        <translation>Find more video footage online</translation>
    </message>
    <message>
        <source>Desc VignetteFilter1</source>
        <translation>The "Vignette filter 1" effect</translation>
    </message>
    <message>
        <source>Desc VignetteFilter2</source>
        <translation>The "Vignette filter 2" effect</translation>
    </message>
    <message>
        <source>Desc VignetteFilter3</source>
        <translation>The "Vignette filter 3" effect</translation>
    </message>
    <message>
        <source>Desc VignetteFilter4</source>
        <translation>The "Vignette filter 4" effect</translation>
    </message>
    <message>
        <source>Desc VignetteFilter5</source>
        <translation>The "Vignette filter 5" effect</translation>
    </message>
    <message>
        <source>Desc VignetteFilter6</source>
        <translation>The "Vignette filter 6" effect</translation>
    </message>
    <message>
        <source>Desc VignetteFilter7</source>
        <translation>The "Vignette filter 7" effect</translation>
    </message>
    <message>
        <source>Desc VignetteFilter8</source>
        <translation>The "Vignette filter 8" effect</translation>
    </message>
    <message>
        <source>Desc VignetteFilter9</source>
        <translation>The "Vignette filter 9" effect</translation>
    </message>
    <message>
        <source>Desc Warp1WaveFromCenter</source>
        <translation>The "Warp 1 wave from center" transition</translation>
    </message>
    <message>
        <source>Desc Warp2WavesLeftDown</source>
        <translation>The "Warp 2 waves left down" transition</translation>
    </message>
    <message>
        <source>Desc Warp3WavesRightUp</source>
        <translation>The "Warp 3 waves right up" transition</translation>
    </message>
    <message>
        <source>Desc Waterbrush - Rough</source>
        <translation>The "Waterbrush - Rough" transition</translation>
    </message>
    <message>
        <source>Desc Waterbrush - Smooth</source>
        <translation>The "Waterbrush - Smooth" transition</translation>
    </message>
    <message>
        <source>Desc WipeCornerRightSmooth</source>
        <translation>The "Wipe corner right smooth" transition</translation>
    </message>
    <message>
        <source>Desc WipeDownSmooth</source>
        <translation>The "Wipe down smooth" transition</translation>
    </message>
    <message>
        <source>Desc WipeRightDownSmooth</source>
        <translation>The "Wipe right down smooth" transition</translation>
    </message>
    <message>
        <source>Desc WipeRightSmooth</source>
        <translation>The "Wipe right smooth" transition</translation>
    </message>
    <message>
        <source>DiffuseHigh</source>
        <translation>Diffuse high</translation>
    </message>
    <message>
        <source>DiffuseLow</source>
        <translation>Diffuse low</translation>
    </message>
    <message>
        <source>Dilation</source>
        <translation>Dilation</translation>
    </message>
    <message>
        <source>DirectCrossFadeDown</source>
        <translation>Direct cross fade down</translation>
    </message>
    <message>
        <source>DirectCrossFadeLeft</source>
        <translation>Direct cross fade left</translation>
    </message>
    <message>
        <source>DirectCrossFadeLeftUp</source>
        <translation>Direct cross fade left up</translation>
    </message>
    <message>
        <source>DirectCrossFadeRight</source>
        <translation>Direct cross fade right</translation>
    </message>
    <message>
        <source>DirectCrossFadeRightUp</source>
        <translation>Direct cross fade right up</translation>
    </message>
    <message>
        <source>DirectCrossFadeUp</source>
        <translation>Direct cross fade up</translation>
    </message>
    <message>
        <source>Disintegrate</source>
        <translation>Disintegrate</translation>
    </message>
    <message>
        <source>Echo</source>
        <translation>Echo</translation>
    </message>
    <message>
        <source>Erosion</source>
        <translation>Erosion</translation>
    </message>
    <message>
        <source>FadeInFadeOut</source>
        <translation>Fade in, fade out</translation>
    </message>
    <message>
        <source>FilmStripInline</source>
        <translation>Film strip inline</translation>
    </message>
    <message>
        <source>FilmStripPanels</source>
        <translation>Film strip panels</translation>
    </message>
    <message>
        <source>FilmStripSpider</source>
        <translation>Film strip spider</translation>
    </message>
    <message>
        <source>FindEdges</source>
        <translation>Find edges</translation>
    </message>
    <message>
        <source>FindEdgesSketch</source>
        <translation>Find edges sketch</translation>
    </message>
    <message>
        <source>FishEyeBack</source>
        <translation>Fish eye back</translation>
    </message>
    <message>
        <source>FishEyeFront</source>
        <translation>Fish eye front</translation>
    </message>
    <message>
        <source>FixVertVideo</source>
        <translation>Fix vertical video</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>FlipBoth</source>
        <translation>Flip both</translation>
    </message>
    <message>
        <source>FlipHorizontal</source>
        <translation>Flip horizontal</translation>
    </message>
    <message>
        <source>FlipVertical</source>
        <translation>Flip vertical</translation>
    </message>
    <message>
        <source>FlyingObjectsAutumn</source>
        <translation>Autumn leaves</translation>
    </message>
    <message>
        <source>FlyingObjectsBaloons</source>
        <translation>Flying balloons</translation>
    </message>
    <message>
        <source>FlyingObjectsBunny</source>
        <translation>Flying bunny</translation>
    </message>
    <message>
        <source>FlyingObjectsCupids</source>
        <translation>Flying cupids</translation>
    </message>
    <message>
        <source>FlyingObjectsGifts</source>
        <translation>Flying gifts</translation>
    </message>
    <message>
        <source>FlyingObjectsHalloween</source>
        <translation>Flying Halloween</translation>
    </message>
    <message>
        <source>FlyingObjectsHearts</source>
        <translation>Flying hearts</translation>
    </message>
    <message>
        <source>FlyingObjectsLoveLetter</source>
        <translation>Flying love letters</translation>
    </message>
    <message>
        <source>FlyingObjectsPaperPlanes</source>
        <translation>Paper planes</translation>
    </message>
    <message>
        <source>FlyingObjectsRainyDay</source>
        <translation>Rainy day</translation>
    </message>
    <message>
        <source>FlyingObjectsRoses</source>
        <translation>Flying roses</translation>
    </message>
    <message>
        <source>FlyingObjectsSakura</source>
        <translation>Flying sakura</translation>
    </message>
    <message>
        <source>FlyingObjectsStars</source>
        <translation>Flying stars</translation>
    </message>
    <message>
        <source>FlyingObjectsUp</source>
        <translation>Flying upwards</translation>
    </message>
    <message>
        <source>FlyingObjectsWinter1</source>
        <translation>Winter 1</translation>
    </message>
    <message>
        <source>FlyingObjectsWinter2</source>
        <translation>Winter 2</translation>
    </message>
    <message>
        <source>GlassMosaic</source>
        <translation>Glass mosaic</translation>
    </message>
    <message>
        <source>HalfToneBlue</source>
        <translation>Halftone blue</translation>
    </message>
    <message>
        <source>HalfToneColour</source>
        <translation>Halftone colour</translation>
    </message>
    <message>
        <source>HalfTonePurple</source>
        <translation>Halftone purple</translation>
    </message>
    <message>
        <source>HalfToneWhite</source>
        <translation>Halftone white</translation>
    </message>
    <message>
        <source>HalfToneYellow</source>
        <translation>Halftone yellow</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>KenBurnsIntense</source>
        <translation>Ken Burns intense</translation>
    </message>
    <message>
        <source>KenBurnsSharp</source>
        <translation>Ken Burns sharp</translation>
    </message>
    <message>
        <source>KenBurnsSmooth</source>
        <translation>Ken Burns smooth</translation>
    </message>
    <message>
        <source>Lens - From Center</source>
        <translation>Lens - From Center</translation>
    </message>
    <message>
        <source>Lens - Right Down</source>
        <translation>Lens - Right Down</translation>
    </message>
    <message>
        <source>Lens - Right Up</source>
        <translation>Lens - Right Up</translation>
    </message>
    <message>
        <source>LensFlare1</source>
        <translation>Lens flare 1</translation>
    </message>
    <message>
        <source>LensFlare2</source>
        <translation>Lens flare 2</translation>
    </message>
    <message>
        <source>LensFlare3</source>
        <translation>Lens flare 3</translation>
    </message>
    <message>
        <source>LensFlare4</source>
        <translation>Lens flare 4</translation>
    </message>
    <message>
        <source>LensFlare5</source>
        <translation>Lens flare 5</translation>
    </message>
    <message>
        <source>LensFlare6</source>
        <translation>Lens flare 6</translation>
    </message>
    <message>
        <source>LightLeaks1</source>
        <translation>Light leaks 1</translation>
    </message>
    <message>
        <source>LightLeaks10</source>
        <translation>Light leaks 10</translation>
    </message>
    <message>
        <source>LightLeaks11</source>
        <translation>Light leaks 11</translation>
    </message>
    <message>
        <source>LightLeaks12</source>
        <translation>Light leaks 12</translation>
    </message>
    <message>
        <source>LightLeaks13</source>
        <translation>Light leaks 13</translation>
    </message>
    <message>
        <source>LightLeaks14</source>
        <translation>Light leaks 14</translation>
    </message>
    <message>
        <source>LightLeaks15</source>
        <translation>Light leaks 15</translation>
    </message>
    <message>
        <source>LightLeaks16</source>
        <translation>Light leaks 16</translation>
    </message>
    <message>
        <source>LightLeaks2</source>
        <translation>Light leaks 2</translation>
    </message>
    <message>
        <source>LightLeaks3</source>
        <translation>Light leaks 3</translation>
    </message>
    <message>
        <source>LightLeaks4</source>
        <translation>Light leaks 4</translation>
    </message>
    <message>
        <source>LightLeaks5</source>
        <translation>Light leaks 5</translation>
    </message>
    <message>
        <source>LightLeaks6</source>
        <translation>Light leaks 6</translation>
    </message>
    <message>
        <source>LightLeaks7</source>
        <translation>Light leaks 7</translation>
    </message>
    <message>
        <source>LightLeaks8</source>
        <translation>Light leaks 8</translation>
    </message>
    <message>
        <source>LightLeaks9</source>
        <translation>Light leaks 9</translation>
    </message>
    <message>
        <source>MatrixMediumBlocksSmooth</source>
        <translation>Matrix medium blocks smooth</translation>
    </message>
    <message>
        <source>MatrixSmallBlocksSmooth</source>
        <translation>Matrix small blocks smooth</translation>
    </message>
    <message>
        <source>MirrorHorizontal</source>
        <translation>Mirror horizontal</translation>
    </message>
    <message>
        <source>MirrorKaledoscope</source>
        <translation>Kaleidoscope mirror</translation>
    </message>
    <message>
        <source>MirrorVertical</source>
        <translation>Mirror vertical</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>Mosaic</translation>
    </message>
    <message>
        <source>MosaicLargeAvge</source>
        <translation>Mosaic large average</translation>
    </message>
    <message>
        <source>MosaicLargeIntrpl</source>
        <translation>Mosaic large interpolated</translation>
    </message>
    <message>
        <source>MosaicMediumAvge</source>
        <translation>Mosaic medium average</translation>
    </message>
    <message>
        <source>MosaicMediumIntrpl</source>
        <translation>Mosaic medium interpolated</translation>
    </message>
    <message>
        <source>MosaicSmallAvge</source>
        <translation>Mosaic small average</translation>
    </message>
    <message>
        <source>MosaicSmallIntrpl</source>
        <translation>Mosaic small interpolated</translation>
    </message>
    <message>
        <source>MotionBlur</source>
        <translation>Motion blur</translation>
    </message>
    <message>
        <source>Muffle</source>
        <translation>Muffle</translation>
    </message>
    <message>
        <source>Music_TryMore</source>
        <translation>More music</translation>
    </message>
    <message>
        <source>OilPaintBigBrush</source>
        <translation>Oil paint big brush</translation>
    </message>
    <message>
        <source>OilPaintSmallBrush</source>
        <translation>Oil paint small brush</translation>
    </message>
    <message>
        <source>Origami2Flaps</source>
        <translation>Origami 2 flaps</translation>
    </message>
    <message>
        <source>Origami4PleatsRight</source>
        <translation>Origami 4 pleats right</translation>
    </message>
    <message>
        <source>OrigamiValley</source>
        <translation>Origami valley</translation>
    </message>
    <message>
        <source>Page Turn - Left Up</source>
        <translation>Page Turn - Left Up</translation>
    </message>
    <message>
        <source>Page Turn - Right Up</source>
        <translation>Page Turn - Right Up</translation>
    </message>
    <message>
        <source>Page Turn 2 - Left Up</source>
        <translation>Page Turn 2 - Left Up</translation>
    </message>
    <message>
        <source>Page Turn 2 - Right Up</source>
        <translation>Page Turn 2 - Right Up</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Pieces</source>
        <translation>Pieces</translation>
    </message>
    <message>
        <source>Pinwheel - 13</source>
        <translation>Pinwheel - 13</translation>
    </message>
    <message>
        <source>Pinwheel - 5</source>
        <translation>Pinwheel - 5</translation>
    </message>
    <message>
        <source>PitchHigh</source>
        <translation>Pitch high</translation>
    </message>
    <message>
        <source>PitchLow</source>
        <translation>Pitch low</translation>
    </message>
    <message>
        <source>PitchVeryHigh</source>
        <translation>Pitch very high</translation>
    </message>
    <message>
        <source>PitchVeryLow</source>
        <translation>Pitch very low</translation>
    </message>
    <message>
        <source>Pixels 1</source>
        <translation>Pixels 1</translation>
    </message>
    <message>
        <source>Pixels 2</source>
        <translation>Pixels 2</translation>
    </message>
    <message>
        <source>PopArt16Tiles</source>
        <translation>Pop art 16 tiles</translation>
    </message>
    <message>
        <source>PopArt25Tiles</source>
        <translation>Pop art 25 tiles</translation>
    </message>
    <message>
        <source>PopArt4Tiles</source>
        <translation>Pop art 4 tiles</translation>
    </message>
    <message>
        <source>PopArt9Tiles</source>
        <translation>Pop art 9 tiles</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterize</translation>
    </message>
    <message>
        <source>Push - Down</source>
        <translation>Push - Down</translation>
    </message>
    <message>
        <source>Push - Left</source>
        <translation>Push - Left</translation>
    </message>
    <message>
        <source>Push - Right</source>
        <translation>Push - Right</translation>
    </message>
    <message>
        <source>Push - Up</source>
        <translation>Push - Up</translation>
    </message>
    <message>
        <source>Puzzle Circle</source>
        <translation>Puzzle Circle</translation>
    </message>
    <message>
        <source>Puzzle Left</source>
        <translation>Puzzle Left</translation>
    </message>
    <message>
        <source>Puzzle Middle</source>
        <translation>Puzzle Middle</translation>
    </message>
    <message>
        <source>Puzzle Right</source>
        <translation>Puzzle Right</translation>
    </message>
    <message>
        <source>RadialClockwise</source>
        <translation>Radial clockwise</translation>
    </message>
    <message>
        <source>RadialCounterclockwise</source>
        <translation>Radial counterclockwise</translation>
    </message>
    <message>
        <source>Radio</source>
        <translation>Radio</translation>
    </message>
    <message>
        <source>RetroArtefactsHigh</source>
        <translation>Retro artefacts high</translation>
    </message>
    <message>
        <source>RetroArtefactsLow</source>
        <translation>Retro artefacts low</translation>
    </message>
    <message>
        <source>RetroColorsGrayscale</source>
        <translation>Retro colors grayscale</translation>
    </message>
    <message>
        <source>RetroColorsRetro</source>
        <translation>Retro colors retro</translation>
    </message>
    <message>
        <source>RetroColorsS70</source>
        <translation>Retro colors 70s</translation>
    </message>
    <message>
        <source>RetroColorsSepia</source>
        <translation>Retro colors sepia</translation>
    </message>
    <message>
        <source>Reverberation1</source>
        <translation>Reverberation 1</translation>
    </message>
    <message>
        <source>Reverberation2</source>
        <translation>Reverberation 2</translation>
    </message>
    <message>
        <source>Reverberation3</source>
        <translation>Reverberation 3</translation>
    </message>
    <message>
        <source>Reverberation4</source>
        <translation>Reverberation 4</translation>
    </message>
    <message>
        <source>Ripple - Smooth</source>
        <translation>Ripple - Smooth</translation>
    </message>
    <message>
        <source>Ripple2WavesFromCenter</source>
        <translation>Ripple 2 waves from center</translation>
    </message>
    <message>
        <source>Ripple2WavesRightUp</source>
        <translation>Ripple 2 waves right up</translation>
    </message>
    <message>
        <source>Ripple3WavesLeftDown</source>
        <translation>Ripple 3 waves left down</translation>
    </message>
    <message>
        <source>Ripple4WavesRightDown</source>
        <translation>Ripple 4 waves right down</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>Robot</translation>
    </message>
    <message>
        <source>Roll - Left</source>
        <translation>Roll - Left</translation>
    </message>
    <message>
        <source>Roll - Thick Unroll Down</source>
        <translation>Roll - Thick Unroll Down</translation>
    </message>
    <message>
        <source>Scale - In</source>
        <translation>Scale - In</translation>
    </message>
    <message>
        <source>Scale - Out</source>
        <translation>Scale - Out</translation>
    </message>
    <message>
        <source>SharpenHigh</source>
        <translation>Sharpen high</translation>
    </message>
    <message>
        <source>SharpenLow</source>
        <translation>Sharpen low</translation>
    </message>
    <message>
        <source>Shatter - Large Blocks</source>
        <translation>Shatter - Large Blocks</translation>
    </message>
    <message>
        <source>Shatter - Large Blocks Down</source>
        <translation>Shatter - Large Blocks Down</translation>
    </message>
    <message>
        <source>Shatter - Medium Blocks</source>
        <translation>Shatter - Medium Blocks</translation>
    </message>
    <message>
        <source>Shatter - Small Blocks Up</source>
        <translation>Shatter - Small Blocks Up</translation>
    </message>
    <message>
        <source>SlideDown</source>
        <translation>Slide down</translation>
    </message>
    <message>
        <source>SlideRight</source>
        <translation>Slide right</translation>
    </message>
    <message>
        <source>SlideRightDown</source>
        <translation>Slide right down</translation>
    </message>
    <message>
        <source>SlidingDoorHorisontal</source>
        <translation>Sliding door horizontal</translation>
    </message>
    <message>
        <source>SlidingDoorVertical</source>
        <translation>Sliding door vertical</translation>
    </message>
    <message>
        <source>SmearDown</source>
        <translation>Smear down</translation>
    </message>
    <message>
        <source>SmearLeft</source>
        <translation>Smear left</translation>
    </message>
    <message>
        <source>SmearLeftDown</source>
        <translation>Smear left down</translation>
    </message>
    <message>
        <source>SmearRight</source>
        <translation>Smear right</translation>
    </message>
    <message>
        <source>SmearRightDown</source>
        <translation>Smear right down</translation>
    </message>
    <message>
        <source>SmearUp</source>
        <translation>Smear up</translation>
    </message>
    <message>
        <source>SnakeMidThickSmooth</source>
        <translation>Snake mid-thick smooth</translation>
    </message>
    <message>
        <source>SnakeThinSharp</source>
        <translation>Snake thin sharp</translation>
    </message>
    <message>
        <source>SnakeTickSmooth</source>
        <translation>Snake thick smooth</translation>
    </message>
    <message>
        <source>Spin - In</source>
        <translation>Spin - In</translation>
    </message>
    <message>
        <source>Spin - Out</source>
        <translation>Spin - Out</translation>
    </message>
    <message>
        <source>Spiral - From Center</source>
        <translation>Spiral - From Center</translation>
    </message>
    <message>
        <source>Spiral - Left Up</source>
        <translation>Spiral - Left Up</translation>
    </message>
    <message>
        <source>Spiral - Right Down</source>
        <translation>Spiral - Right Down</translation>
    </message>
    <message>
        <source>StripesNarrow</source>
        <translation>Stripes narrow</translation>
    </message>
    <message>
        <source>StripesVeryNarrow</source>
        <translation>Stripes very narrow</translation>
    </message>
    <message>
        <source>TiltShiftLower</source>
        <translation>Tilt shift lower</translation>
    </message>
    <message>
        <source>TiltShiftMiddle</source>
        <translation>Tilt shift middle</translation>
    </message>
    <message>
        <source>TiltShiftUpper</source>
        <translation>Tilt shift upper</translation>
    </message>
    <message>
        <source>Twirl</source>
        <translation>Twirl</translation>
    </message>
    <message>
        <source>Twist - Down</source>
        <translation>Twist - Down</translation>
    </message>
    <message>
        <source>Twist - Left</source>
        <translation>Twist - Left</translation>
    </message>
    <message>
        <source>Twist - Left Down</source>
        <translation>Twist - Left Down</translation>
    </message>
    <message>
        <source>Twist - Left Up</source>
        <translation>Twist - Left Up</translation>
    </message>
    <message>
        <source>Twist - Right</source>
        <translation>Twist - Right</translation>
    </message>
    <message>
        <source>Twist - Right Down</source>
        <translation>Twist - Right Down</translation>
    </message>
    <message>
        <source>Twist - Right Up</source>
        <translation>Twist - Right Up</translation>
    </message>
    <message>
        <source>Twist - Up</source>
        <translation>Twist - Up</translation>
    </message>
    <message>
        <source>VHS</source>
        <translation>VHS</translation>
    </message>
    <message>
        <source>Vertigo</source>
        <translation>Vertigo</translation>
    </message>
    <message>
        <source>Video_TryMore</source>
        <translation>More videos</translation>
    </message>
    <message>
        <source>Vignettes</source>
        <translation>Vignettes</translation>
    </message>
    <message>
        <source>Warp1WaveFromCenter</source>
        <translation>Warp 1 wave from center</translation>
    </message>
    <message>
        <source>Warp2WavesLeftDown</source>
        <translation>Warp 2 waves left down</translation>
    </message>
    <message>
        <source>Warp3WavesRightUp</source>
        <translation>Warp 3 waves right up</translation>
    </message>
    <message>
        <source>Waterbrush - Rough</source>
        <translation>Waterbrush - Rough</translation>
    </message>
    <message>
        <source>Waterbrush - Smooth</source>
        <translation>Waterbrush - Smooth</translation>
    </message>
    <message>
        <source>WipeCornerRightSmooth</source>
        <translation>Wipe corner right smooth</translation>
    </message>
    <message>
        <source>WipeDownSmooth</source>
        <translation>Wipe down smooth</translation>
    </message>
    <message>
        <source>WipeRightDownSmooth</source>
        <translation>Wipe right down smooth</translation>
    </message>
    <message>
        <source>WipeRightSmooth</source>
        <translation>Wipe right smooth</translation>
    </message>
    <message>
        <source>_Vignette_1</source>
        <translation>Vignette 1</translation>
    </message>
    <message>
        <source>_Vignette_2</source>
        <translation>Vignette 2</translation>
    </message>
    <message>
        <source>_Vignette_3</source>
        <translation>Vignette 3</translation>
    </message>
    <message>
        <source>_Vignette_4</source>
        <translation>Vignette 4</translation>
    </message>
    <message>
        <source>_Vignette_5</source>
        <translation>Vignette 5</translation>
    </message>
    <message>
        <source>_Vignette_6</source>
        <translation>Vignette 6</translation>
    </message>
    <message>
        <source>_Vignette_7</source>
        <translation>Vignette 7</translation>
    </message>
    <message>
        <source>_Vignette_8</source>
        <translation>Vignette 8</translation>
    </message>
    <message>
        <source>_Vignette_9</source>
        <translation>Vignette 9</translation>
    </message>
    <message>
        <source>backgrounds</source>
        <translation>Backgrounds</translation>
    </message>
    <message>
        <source>category_add_noise</source>
        <translation>Add noise</translation>
    </message>
    <message>
        <source>category_adjust</source>
        <translation>Adjust</translation>
    </message>
    <message>
        <source>category_artistic</source>
        <translation>Artistic</translation>
    </message>
    <message>
        <source>category_basic</source>
        <translation>Basic</translation>
    </message>
    <message>
        <source>category_blocks</source>
        <translation>Blocks</translation>
    </message>
    <message>
        <source>category_blur</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>category_business</source>
        <translation>Business</translation>
    </message>
    <message>
        <source>category_circle</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>category_color_filters</source>
        <translation>Color filters</translation>
    </message>
    <message>
        <source>category_crossblur</source>
        <translation>Cross blur</translation>
    </message>
    <message>
        <source>category_education</source>
        <translation>Education</translation>
    </message>
    <message>
        <source>category_emoji</source>
        <translation>Emoji</translation>
    </message>
    <message>
        <source>category_fade</source>
        <translation>Fade</translation>
    </message>
    <message>
        <source>category_featured</source>
        <translation>Featured</translation>
    </message>
    <message>
        <source>category_flying_objects</source>
        <translation>Flying objects</translation>
    </message>
    <message>
        <source>category_geometric</source>
        <translation>Geometric</translation>
    </message>
    <message>
        <source>category_highlighters</source>
        <translation>Highlighters</translation>
    </message>
    <message>
        <source>category_intro</source>
        <translation>Intro</translation>
    </message>
    <message>
        <source>category_light_leaks</source>
        <translation>Light leaks</translation>
    </message>
    <message>
        <source>category_mosaic</source>
        <translation>Mosaic</translation>
    </message>
    <message>
        <source>category_my_titles</source>
        <translation>My titles</translation>
    </message>
    <message>
        <source>category_objects</source>
        <translation>Objects</translation>
    </message>
    <message>
        <source>category_retro_movie</source>
        <translation>Retro movie</translation>
    </message>
    <message>
        <source>category_ripple</source>
        <translation>Ripple</translation>
    </message>
    <message>
        <source>category_shapes</source>
        <translation>Shapes</translation>
    </message>
    <message>
        <source>category_shapes_with_text</source>
        <translation>Shapes with text</translation>
    </message>
    <message>
        <source>category_sketch</source>
        <translation>Sketch</translation>
    </message>
    <message>
        <source>category_travel</source>
        <translation>Travel</translation>
    </message>
    <message>
        <source>category_warp</source>
        <translation>Warp</translation>
    </message>
    <message>
        <source>category_wipe</source>
        <translation>Wipe</translation>
    </message>
    <message>
        <source>category_zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>my titles descr</source>
        <translation>The titles you saved</translation>
    </message>
    <message>
        <source>sample_audio</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>sample_music</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>sample_video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>user_files</source>
        <translation>My files</translation>
    </message>
</context>
<context>
    <name>NavigationPanel</name>
    <message>
        <source>Media tooltip</source>
        <translation>Add media files, folders and stock media</translation>
    </message>
    <message>
        <source>Effects tooltip</source>
        <translation>Video and audio effects</translation>
    </message>
    <message>
        <source>Transitions tooltip</source>
        <translation>Transitions between clips</translation>
    </message>
    <message>
        <source>Titles tooltip</source>
        <translation>Titles and credits</translation>
    </message>
    <message>
        <source>Stickers tooltip</source>
        <translation>Stickers</translation>
    </message>
    <message>
        <source>Callouts tooltip</source>
        <translation>Callouts</translation>
    </message>
    <message>
        <source>Animation tooltip</source>
        <translation>Animate the selected clip</translation>
    </message>
    <message>
        <source>Pan and Zoom tooltip</source>
        <translation>Pan and zoom across the selected clip</translation>
    </message>
    <message>
        <source>Stabilization tooltip</source>
        <translation>Stabilize the selected clip</translation>
    </message>
    <message>
        <source>Highlight and Conceal tooltip</source>
        <translation>Highlight or conceal part of the picture</translation>
    </message>
    <message>
        <source>Chroma Key tooltip</source>
        <translation>Make a colour of the selected clip transparent</translation>
    </message>
    <message>
        <source>More tooltip</source>
        <translation>More tabs</translation>
    </message>
</context>
</TS>
