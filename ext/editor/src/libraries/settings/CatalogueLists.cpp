#include "CatalogueLists.h"

// One definition for every catalogue module: a tag in a list affects each catalogue that consults it.

namespace Configuration {

// Left out of the catalogues that consult it.
std::set<std::string> const disabledPresets {"SharpenLow", "RetroColorsSepia", "MirrorHorizontal", "MirrorKaledoscope",
    "MirrorVertical", "BlurMild", "BlurIntense", "AddNoiseColorfulLow", "AddNoiseColorfulHigh",
    "AddNoiseColorfulHighest", "AddNoiseBlackNWhiteLow", "AddNoiseBlackNWhiteHigh", "AddNoiseBlackNWhiteHighest",
    "Invert", "FlyingObjectsAutumn", "FlyingObjectsBaloons", "FlyingObjectsBunny", "FlyingObjectsCupids",
    "FlyingObjectsGifts", "FlyingObjectsHalloween", "FlyingObjectsHearts", "FlyingObjectsLoveLetter",
    "FlyingObjectsPaperPlanes", "FlyingObjectsRainyDay", "FlyingObjectsRoses", "FlyingObjectsSakura",
    "FlyingObjectsStars", "FlyingObjectsUp", "FlyingObjectsWinter1", "FlyingObjectsWinter2", "BokehBlurBokeh",
    "BokehBlurBang", "BokehBlurButterfly", "BokehBlurClover", "BokehBlurDiamond", "BokehBlurHeart", "BokehBlurRedstar",
    "BokehBlurSnowflake", "BokehBlurBlossom", "PopArt4Tiles", "PopArt9Tiles", "PopArt16Tiles", "PopArt25Tiles", "Twirl",
    "Vertigo", "StripesNarrow", "StripesVeryNarrow", "MosaicSmallAvge", "MosaicSmallIntrpl", "MosaicMediumAvge",
    "MosaicMediumIntrpl", "MosaicLargeAvge", "MosaicLargeIntrpl", "Posterize", "FindEdges", "FindEdgesSketch",
    "OilPaintSmallBrush", "OilPaintBigBrush", "GlassMosaic", "Erosion", "Dilation", "DiffuseHigh", "DiffuseLow",
    "TiltShiftMiddle", "TiltShiftUpper", "TiltShiftLower", "FishEyeFront", "FishEyeBack", "ColorBrushUnderpainting",
    "FilmStripInline", "FilmStripSpider", "FilmStripPanels", "ColorSelectRed", "ColorSelectGreen", "ColorSelectBlue",
    "ColorMixExchangeRed", "ColorMixExchangeGreen", "ColorMixExchangeBlue", "MotionBlur", "HalfToneYellow",
    "HalfToneBlue", "HalfTonePurple", "HalfToneWhite", "HalfToneColour", "LensFlare1", "LensFlare2", "LensFlare3",
    "LensFlare4", "LensFlare5", "LensFlare6", "LightLeaks2", "LightLeaks3", "LightLeaks4", "LightLeaks5", "LightLeaks7",
    "LightLeaks8", "LightLeaks9", "LightLeaks10", "LightLeaks11", "LightLeaks12", "LightLeaks13", "LightLeaks14",
    "LightLeaks15", "_Vignette_1", "_Vignette_2", "_Vignette_3", "_Vignette_4", "_Vignette_5", "_Vignette_6",
    "_Vignette_7", "_Vignette_8", "_Vignette_9", "ColorFilter_01", "ColorFilter_02", "ColorFilter_03", "ColorFilter_04",
    "ColorFilter_05", "ColorFilter_07", "ColorFilter_09", "ColorFilter_10", "ColorFilter_11", "ColorFilter_12",
    "ColorFilter_14", "ColorFilter_16", "ColorFilter_17", "ColorFilter_18", "ColorFilter_20", "ColorFilter_21",
    "ColorFilter_22", "ColorFilter_23", "ColorFilter_24", "ColorFilter_25", "ColorFilter_26", "ColorFilter_27",
    "ColorFilter_28", "ColorFilter_30", "ColorFilter_33", "ColorFilter_35", "ColorFilter_36", "KenBurnsIntense",
    "KenBurnsSharp", "Origami2PleatsRight", "Origami4PleatsRight", "Origami2PleatsLeft", "Origami4PleatsLeft",
    "OrigamiValley", "Origami2Flaps", "Origami3Flaps", "SmearDown", "SmearLeft", "SmearLeftDown", "SmearRight",
    "SmearRightDown", "SmearUp", "BarnDoorCorners", "BarnDoorHorisontal", "BarnDoorVertical", "CircleOut", "CircleIn",
    "Cube", "SlidingDoorVertical", "SlidingDoorHorisontal", "SlideRight", "SlideDown", "SlideRightDown",
    "RadialClockwise", "RadialCounterclockwise", "DirectCrossFadeUp", "DirectCrossFadeDown", "DirectCrossFadeLeftUp",
    "DirectCrossFadeRightUp", "DirectCrossFadeLeft", "DirectCrossFadeRight", "WipeCornerRightSmooth", "WipeDownSmooth",
    "WipeRightSmooth", "WipeRightDownSmooth", "MatrixMediumBlocksSmooth", "MatrixSmallBlocksSmooth",
    "Ripple2WavesFromCenter", "Warp1WaveFromCenter", "Ripple2WavesRightUp", "Ripple3WavesLeftDown",
    "Warp2WavesLeftDown", "Ripple4WavesRightDown", "Warp3WavesRightUp", "SnakeThinSharp", "SnakeMidThickSmooth",
    "SnakeTickSmooth", "Scale - In", "Scale - Out", "Blinds - Down", "Push - Right", "Push - Left", "Push - Down",
    "Push - Up", "Lens - Right Down", "Lens - Right Up", "Lens - From Center", "Spiral - Left Up",
    "Spiral - Right Down", "Spiral - From Center", "Disintegrate", "Shatter - Large Blocks",
    "Shatter - Large Blocks Down", "Shatter - Medium Blocks", "Shatter - Small Blocks Up", "Ripple - Smooth",
    "Pinwheel - 13", "Pinwheel - 5", "Pixels 1", "Pixels 2", "Roll - Left", "Roll - Thick Unroll Down", "Twist - Down",
    "Twist - Left", "Twist - Left Down", "Twist - Left Up", "Twist - Right", "Twist - Right Down", "Twist - Right Up",
    "Twist - Up", "Waterbrush - Smooth", "Waterbrush - Rough", "Page Turn 2 - Left Up", "Page Turn 2 - Right Up",
    "Cross 1", "Cross 2", "Pieces", "Flash", "Spin - In", "Spin - Out", "Puzzle Left", "Puzzle Right", "Puzzle Middle",
    "Puzzle Circle", "Mosaic"};

// Also put into the featured category of the catalogues that consult it.
std::set<std::string> const featuredPresets {"Arrow3", "ArrowGradient", "BlueInfoMark", "BlueQuestionMark",
    "CircleCrossed", "Connector1", "Connector2", "Connector3", "Connector4", "GreenArrowDown", "GreenArrowLeft",
    "GreenArrowRight", "GreenArrowUp", "HighlightOvalBlue", "HighlightOvalGreen", "HighlightOvalMagenta",
    "HighlightOvalYellow", "HighlightRectBlue", "HighlightRectGreen", "HighlightRectMagenta", "HighlightRectYellow",
    "RedCross", "RedExclamationMark", "RedMinus", "ShapeCircle", "ShapeHexagon", "ShapePentagon", "Desc ShapePentagon",
    "ShapeRect", "ShapeRoundedRect", "ShapeTriangle", "SketchArrowAnimated", "SketchCheckAnimated",
    "SketchCrossAnimated", "SketchIdealOval", "SketchIdealRect", "SketchOvalAnimated", "SketchRectAnimated",
    "SketchThickArrow", "SwooshArrowLeft", "SwooshArrowRight", "YellowArrowDown", "YellowArrowLeft", "YellowArrowRight",
    "YellowArrowUp", "SimpleText", "Credits", "Quotes", "StudioInformation", "InfoTip2mirror", "Timer", "FixVertVideo",
    "RetroArtefactsLow", "SharpenHigh", "RetroArtefactsHigh", "ColorBrushSketch", "RetroColorsGrayscale",
    "FadeInFadeOut", "KenBurnsSmooth", "BlurIn", "Crossfade", "Page Turn - Left Up", "Page Turn - Right Up", "Idea",
    "Medal", "Calendar", "Diagram", "Stand", "Coin_Dollar", "Like", "Objects_Thumbs up", "Travel_luggage"};

// Shown with the "new" badge by the catalogues that consult it.
std::set<std::string> const newPresets {"Video_Airplane", "Video_Buildings1", "Video_Buildings2", "Video_Coffeetime",
    "Video_Freeway", "Video_Month", "Video_Moonlight", "Video_Nightscape", "Video_Tealbubbles", "Video_Train",
    "Video_Walking", "Background_b6", "Background_b7", "Background_b8", "Background_b9", "Background_b10",
    "Background_b11", "Background_b12", "Background_b13", "Background_b14", "Background_b15", "Background_b16",
    "Background_b17", "Background_b18", "Background_b19", "Background_b20", "Background_b21", "Background_b22",
    "Background_b23", "Background_b24", "Background_b25", "Background_b26", "Background_b27", "Background_b28",
    "Background_b29", "Background_b30", "Background_b31", "Background_b32", "Background_b33", "Background_b34",
    "Background_b35", "Background_b36", "Bills", "Call", "Client", "Coin_Dollar", "Coin_Pound", "Coin_Yuan", "Columns",
    "Convert", "Diagram", "Gears", "Goals", "Graph", "Heandshake", "Leader_1", "Leader_2", "Like", "Monitoring",
    "Stand", "A_Plus", "Book", "Calendar", "Certificate", "Chemist", "Clock", "Exam_Cup", "Folder", "Geometry", "Globe",
    "Idea", "Medal", "Microscope", "Molecule", "Note", "University"};

// Category order of the "Sticker" collection.
std::deque<std::string> const stickerCategories {"category_featured", "category_emoji", "category_objects",
    "category_travel", "category_business", "category_education"};

// Category order of the "Effects" collection.
std::deque<std::string> const effectCategories {"category_featured", "category_adjust", "category_artistic",
    "category_color_filters", "category_light_leaks", "category_retro_movie"};

// Category order of the "Transitions" collection.
std::deque<std::string> const transitionCategories {
    "category_featured", "category_artistic", "category_fade", "category_crossblur", "category_zoom"};

// The navigation tabs, in display order; a tab left out is not shown at all.
std::deque<std::string> const buttonsIds {"media", "effects", "transitions", "titles", "stickers", "callouts",
    "animation", "panzoom", "stabilize", "highlightconceal", "chromakey"};

} // namespace Configuration
