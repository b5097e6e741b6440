#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

// The look of the timeline, one value per style property of the timeline view, listed as X(type,
// name, CapitalisedName) in groups. The view's properties follow the order of
// KW_TIMELINE_STYLE_PROPERTIES, the interface the order of KW_TIMELINE_STYLE_GETTERS.

#define KW_TIMELINE_STYLE_CLIP_COLORS(X) \
    X(QColor, sceneBackground, SceneBackground) \
    X(QColor, vDelimiterLineColor, VDelimiterLineColor) \
    X(QColor, hDelimiterColor, HDelimiterColor) \
    X(QColor, hDelimiterBorderColor, HDelimiterBorderColor) \
    X(QColor, videoClipNormalBg, VideoClipNormalBg) \
    X(QColor, videoClipHoverBg, VideoClipHoverBg) \
    X(QColor, videoClipPressedBg, VideoClipPressedBg) \
    X(QColor, videoClipSelectedBg, VideoClipSelectedBg) \
    X(QColor, videoClipMutedBg, VideoClipMutedBg) \
    X(QColor, videoClipMutedFontColor, VideoClipMutedFontColor) \
    X(QColor, pipClipNormalBg, PipClipNormalBg) \
    X(QColor, pipClipHoverBg, PipClipHoverBg) \
    X(QColor, pipClipPressedBg, PipClipPressedBg) \
    X(QColor, pipClipSelectedBg, PipClipSelectedBg) \
    X(QColor, pipClipMutedBg, PipClipMutedBg) \
    X(QColor, nativePipClipNormalBg, NativePipClipNormalBg) \
    X(QColor, nativePipClipHoverBg, NativePipClipHoverBg) \
    X(QColor, nativePipClipPressedBg, NativePipClipPressedBg) \
    X(QColor, nativePipClipSelectedBg, NativePipClipSelectedBg) \
    X(QColor, nativePipClipMutedBg, NativePipClipMutedBg) \
    X(QColor, nativePipClipMutedFontColor, NativePipClipMutedFontColor) \
    X(QColor, nativeClipNormalBg, NativeClipNormalBg) \
    X(QColor, nativeClipHoverBg, NativeClipHoverBg) \
    X(QColor, nativeClipPressedBg, NativeClipPressedBg) \
    X(QColor, nativeClipSelectedBg, NativeClipSelectedBg) \
    X(QColor, nativeClipMutedBg, NativeClipMutedBg) \
    X(QColor, nativeClipMutedFontColor, NativeClipMutedFontColor)

#define KW_TIMELINE_STYLE_OVERLAY_COLORS(X) \
    X(QColor, titleClipNormalBg, TitleClipNormalBg) \
    X(QColor, titleClipHoverBg, TitleClipHoverBg) \
    X(QColor, titleClipPressedBg, TitleClipPressedBg) \
    X(QColor, titleClipSelectedBg, TitleClipSelectedBg) \
    X(QColor, titleClipMutedBg, TitleClipMutedBg) \
    X(QColor, titleClipMutedFontColor, TitleClipMutedFontColor) \
    X(QColor, overlayClipNormalBg, OverlayClipNormalBg) \
    X(QColor, overlayClipHoverBg, OverlayClipHoverBg) \
    X(QColor, overlayClipPressedBg, OverlayClipPressedBg) \
    X(QColor, overlayClipSelectedBg, OverlayClipSelectedBg) \
    X(QColor, overlayClipMutedBg, OverlayClipMutedBg) \
    X(QColor, overlayClipMutedFontColor, OverlayClipMutedFontColor)

#define KW_TIMELINE_STYLE_AUDIO_COLORS(X) \
    X(QColor, audioClipNormalBg, AudioClipNormalBg) \
    X(QColor, audioClipHoverBg, AudioClipHoverBg) \
    X(QColor, audioClipPressedBg, AudioClipPressedBg) \
    X(QColor, audioClipSelectedBg, AudioClipSelectedBg) \
    X(QColor, audioClipMutedBg, AudioClipMutedBg) \
    X(QColor, audioClipMutedFontColor, AudioClipMutedFontColor)

#define KW_TIMELINE_STYLE_OUTLINE_COLORS(X) \
    X(QColor, clipBorderColor, ClipBorderColor) \
    X(QColor, videoPreviewOutline, VideoPreviewOutline) \
    X(QColor, videoPreviewMutedOutline, VideoPreviewMutedOutline) \
    X(QColor, pipPreviewOutline, PipPreviewOutline) \
    X(QColor, pipPreviewMutedOutline, PipPreviewMutedOutline)

#define KW_TIMELINE_STYLE_OTHER_COLORS(X) \
    X(QColor, fontColor, FontColor) \
    X(QColor, audioLinkColor, AudioLinkColor) \
    X(QColor, nativeLinkColor, NativeLinkColor) \
    X(QColor, titleLinkColor, TitleLinkColor) \
    X(QColor, overlayLinkColor, OverlayLinkColor) \
    X(QColor, pipLinkColor, PipLinkColor) \
    X(QColor, markerBackgroundColor, MarkerBackgroundColor) \
    X(QColor, placeholderBorderColor, PlaceholderBorderColor) \
    X(QColor, rectangleSelectionAreaColor, RectangleSelectionAreaColor) \
    X(QColor, leftSideTransitionAreaColor, LeftSideTransitionAreaColor) \
    X(QColor, rightSideTransitionAreaColor, RightSideTransitionAreaColor) \
    X(QColor, transitionRectStrokeColor, TransitionRectStrokeColor) \
    X(QColor, placeholderLineColor, PlaceholderLineColor) \
    X(QColor, fakeAudioClipBg, FakeAudioClipBg) \
    X(QColor, audioPreviewColor, AudioPreviewColor) \
    X(QColor, audioPreviewDisabledColor, AudioPreviewDisabledColor) \
    X(QColor, audioWaveformColor, AudioWaveformColor) \
    X(QColor, audioWaveformMutedColor, AudioWaveformMutedColor) \
    X(QColor, nativeAudioWaveformColor, NativeAudioWaveformColor) \
    X(QColor, nativeMutedAudioWaveformColor, NativeMutedAudioWaveformColor) \
    X(QColor, nativePipAudioWaveformColor, NativePipAudioWaveformColor) \
    X(QColor, nativePipAudioWaveformMutedColor, NativePipAudioWaveformMutedColor) \
    X(QColor, envelopeColorActive, EnvelopeColorActive) \
    X(QColor, envelopeColorAudio, EnvelopeColorAudio) \
    X(QColor, envelopeColorAudioMuted, EnvelopeColorAudioMuted) \
    X(QColor, envelopeColorVideo, EnvelopeColorVideo) \
    X(QColor, envelopeColorVideoMuted, EnvelopeColorVideoMuted) \
    X(QColor, envelopeColorOverlay, EnvelopeColorOverlay) \
    X(QColor, envelopeColorOverlayMuted, EnvelopeColorOverlayMuted) \
    X(QColor, envelopeColorPip, EnvelopeColorPip) \
    X(QColor, envelopeColorPipMuted, EnvelopeColorPipMuted) \
    X(QColor, envelopeColorTitle, EnvelopeColorTitle) \
    X(QColor, envelopeColorTitleMuted, EnvelopeColorTitleMuted)

#define KW_TIMELINE_STYLE_PIXMAPS(X) \
    X(QPixmap, leftResizeHandle, LeftResizeHandle) \
    X(QPixmap, leftResizeHandleSmall, LeftResizeHandleSmall) \
    X(QPixmap, leftResizeHandlePip, LeftResizeHandlePip) \
    X(QPixmap, rightResizeHandle, RightResizeHandle) \
    X(QPixmap, rightResizeHandleSmall, RightResizeHandleSmall) \
    X(QPixmap, rightResizeHandlePip, RightResizeHandlePip) \
    X(QPixmap, audioClipBrokenIcon, AudioClipBrokenIcon) \
    X(QPixmap, videoBrokenPreview, VideoBrokenPreview) \
    X(QPixmap, transitionIcon, TransitionIcon) \
    X(QPixmap, effectsPixmapNormal, EffectsPixmapNormal) \
    X(QPixmap, effectsPixmapHover, EffectsPixmapHover) \
    X(QPixmap, lostStabFileIndicatorPixmap, LostStabFileIndicatorPixmap) \
    X(QPixmap, reverseIcon, ReverseIcon)

#define KW_TIMELINE_STYLE_CLIP_ICONS(X) \
    X(QPixmap, titleClipIcon, TitleClipIcon) \
    X(QPixmap, titleClipMutedIcon, TitleClipMutedIcon) \
    X(QPixmap, calloutClipIcon, CalloutClipIcon) \
    X(QPixmap, calloutClipMutedIcon, CalloutClipMutedIcon) \
    X(QPixmap, stickerClipIcon, StickerClipIcon) \
    X(QPixmap, stickerClipMutedIcon, StickerClipMutedIcon)

#define KW_TIMELINE_STYLE_ENVELOPE_PIXMAPS(X) \
    X(QPixmap, envelopeHandleVideo, EnvelopeHandleVideo) \
    X(QPixmap, envelopeHandleAudio, EnvelopeHandleAudio) \
    X(QPixmap, envelopeHandlePip, EnvelopeHandlePip) \
    X(QPixmap, envelopeHandleTitle, EnvelopeHandleTitle) \
    X(QPixmap, envelopeHandleOverlay, EnvelopeHandleOverlay) \
    X(QPixmap, envelopeHandleActive, EnvelopeHandleActive) \
    X(QPixmap, envelopeArrowActive, EnvelopeArrowActive) \
    X(QPixmap, envelopeArrowVideo, EnvelopeArrowVideo) \
    X(QPixmap, envelopeArrowVideoMuted, EnvelopeArrowVideoMuted) \
    X(QPixmap, envelopeArrowOverlay, EnvelopeArrowOverlay) \
    X(QPixmap, envelopeArrowOverlayMuted, EnvelopeArrowOverlayMuted) \
    X(QPixmap, envelopeArrowPip, EnvelopeArrowPip) \
    X(QPixmap, envelopeArrowPipMuted, EnvelopeArrowPipMuted) \
    X(QPixmap, envelopeArrowTitle, EnvelopeArrowTitle) \
    X(QPixmap, envelopeArrowTitleMuted, EnvelopeArrowTitleMuted)

#define KW_TIMELINE_STYLE_INTS(X) \
    X(int, audioHeaderHeight, AudioHeaderHeight) \
    X(int, videoHeaderHeight, VideoHeaderHeight) \
    X(int, titleHeaderHeight, TitleHeaderHeight) \
    X(int, audioClipHeight, AudioClipHeight) \
    X(int, videoClipHeight, VideoClipHeight) \
    X(int, titleClipHeight, TitleClipHeight) \
    X(int, nativeAudioVertOffset, NativeAudioVertOffset) \
    X(int, sceneBeginPadding, SceneBeginPadding) \
    X(int, invitationIndent, InvitationIndent) \
    X(int, leftContentIndent, LeftContentIndent) \
    X(int, topContentIndent, TopContentIndent) \
    X(int, bottomContentIndent, BottomContentIndent) \
    X(int, rightContentIndent, RightContentIndent) \
    X(int, paintedRectVertIndent, PaintedRectVertIndent) \
    X(int, paintedRectHorIndent, PaintedRectHorIndent) \
    X(int, mouseAnchorArea, MouseAnchorArea) \
    X(int, multiTrackLevelHeight, MultiTrackLevelHeight) \
    X(int, pipTrackLevelHeight, PipTrackLevelHeight) \
    X(int, placeholderLineWidth, PlaceholderLineWidth) \
    X(int, autoscrollSpeed, AutoscrollSpeed) \
    X(int, autoscrollMargin, AutoscrollMargin) \
    X(int, autoscrollDropMargin, AutoscrollDropMargin) \
    X(int, audioPreviewHeight, AudioPreviewHeight) \
    X(int, audioPreviewBarWidth, AudioPreviewBarWidth) \
    X(int, primaryVideoEnvelopeMargin, PrimaryVideoEnvelopeMargin) \
    X(int, envelopeMargin, EnvelopeMargin) \
    X(int, envelopeWidth, EnvelopeWidth)

#define KW_TIMELINE_STYLE_HEADER_STYLES(X) \
    X(QString, hideButtonStyle, HideButtonStyle) \
    X(QString, muteButtonStyle, MuteButtonStyle) \
    X(QString, emptyItemStyle, EmptyItemStyle) \
    X(QString, titleHeaderStyle, TitleHeaderStyle) \
    X(QString, pipHeaderStyle, PipHeaderStyle) \
    X(QString, primaryHeaderStyle, PrimaryHeaderStyle) \
    X(QString, linkedAudioHeaderStyle, LinkedAudioHeaderStyle) \
    X(QString, freeAudioHeaderStyle, FreeAudioHeaderStyle)

#define KW_TIMELINE_STYLE_PROPERTIES(X)                                                                                \
    KW_TIMELINE_STYLE_CLIP_COLORS(X)                                                                                   \
    KW_TIMELINE_STYLE_OVERLAY_COLORS(X)                                                                                \
    KW_TIMELINE_STYLE_AUDIO_COLORS(X)                                                                                  \
    KW_TIMELINE_STYLE_OUTLINE_COLORS(X)                                                                                \
    KW_TIMELINE_STYLE_OTHER_COLORS(X)                                                                                  \
    KW_TIMELINE_STYLE_PIXMAPS(X)                                                                                       \
    KW_TIMELINE_STYLE_CLIP_ICONS(X)                                                                                    \
    KW_TIMELINE_STYLE_ENVELOPE_PIXMAPS(X)                                                                              \
    KW_TIMELINE_STYLE_INTS(X)                                                                                          \
    X(QString, invitationPixmapTpl, InvitationPixmapTpl)                                                               \
    KW_TIMELINE_STYLE_HEADER_STYLES(X)                                                                                 \
    X(float, iconScaleFactor, IconScaleFactor)                                                                         \
    X(QFont, textFont, TextFont)

// The interface has invitationPixmap() in place of the template's getter.
#define KW_TIMELINE_STYLE_GETTERS_BEFORE_INVITATION(X)                                                                 \
    KW_TIMELINE_STYLE_CLIP_COLORS(X)                                                                                   \
    KW_TIMELINE_STYLE_AUDIO_COLORS(X)                                                                                  \
    KW_TIMELINE_STYLE_OVERLAY_COLORS(X)                                                                                \
    KW_TIMELINE_STYLE_OUTLINE_COLORS(X)                                                                                \
    KW_TIMELINE_STYLE_CLIP_ICONS(X)                                                                                    \
    KW_TIMELINE_STYLE_OTHER_COLORS(X)                                                                                  \
    KW_TIMELINE_STYLE_PIXMAPS(X)                                                                                       \
    KW_TIMELINE_STYLE_ENVELOPE_PIXMAPS(X)                                                                              \
    KW_TIMELINE_STYLE_INTS(X)

#define KW_TIMELINE_STYLE_GETTERS_AFTER_INVITATION(X)                                                                  \
    KW_TIMELINE_STYLE_HEADER_STYLES(X)                                                                                 \
    X(float, iconScaleFactor, IconScaleFactor)                                                                         \
    X(QFont, textFont, TextFont)

// What every timeline item reads of the timeline's look, at paint time; nothing caches it.
class TimelineStyle
{
public:
    virtual ~TimelineStyle();

#define KW_TIMELINE_STYLE_PURE_GETTER(Type, name, Name) virtual Type name() const = 0;
    KW_TIMELINE_STYLE_GETTERS_BEFORE_INVITATION(KW_TIMELINE_STYLE_PURE_GETTER)
    // The picture of an empty timeline, in the current language; null without a template.
    virtual QPixmap invitationPixmap() const = 0;
    KW_TIMELINE_STYLE_GETTERS_AFTER_INVITATION(KW_TIMELINE_STYLE_PURE_GETTER)
#undef KW_TIMELINE_STYLE_PURE_GETTER
};
