// Published basics every control shows to form data: bounds, alignment, colour and font with their parent
// flags, visibility, hints, pop-up menu, cursor, tag and the mouse events; window controls add the tab order
// and the focus and key events. A class calls one of these from its Publish and adds its own properties.
#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/menus.h"

// Publishes an event field that a base class holds.
#define PUBLISH_CONTROL_EVENT(Class, Field) \
    p.Event(                                \
        #Field, [](const Class* c) -> const auto& { return c->Field; }, [](Class* c, const auto& e) { c->Field = e; })

struct TControlPublishing {
    TColor color = clBtnFace; // the class's own colour (the default of Color)
    bool parentColor = false; // the class's default of ParentColor
    bool mouseEvents = true; // OnClick, OnDblClick, OnMouseDown/Move/Up
    bool tabStop = false; // window controls: the class's default of TabStop
};

template <class C>
void PublishControl(TPublisher<C>& p, const TControlPublishing& o = {})
{
    p.Integer("Left", &C::Left, &C::SetLeft);
    p.Integer("Top", &C::Top, &C::SetTop);
    p.Integer("Width", &C::Width, &C::SetWidth);
    p.Integer("Height", &C::Height, &C::SetHeight);
    p.Enum("Align", &C::Align, &C::SetAlign, alNone);
    p.Set("Anchors", &C::Anchors, &C::SetAnchors, TAnchors{akLeft, akTop});
    p.Color("Color", &C::Color, &C::SetColor, o.color).stored = [](const TObject* obj) {
        return !static_cast<const C*>(obj)->ParentColor();
    };
    p.Boolean("ParentColor", &C::ParentColor, &C::SetParentColor, o.parentColor);
    p.Object("Font", &C::Font).stored = [](const TObject* obj) { return !static_cast<const C*>(obj)->ParentFont(); };
    p.Boolean("ParentFont", &C::ParentFont, &C::SetParentFont, true);
    p.Boolean("Visible", &C::Visible, &C::SetVisible, true);
    p.Boolean("Enabled", &C::Enabled, &C::SetEnabled, true);
    p.String("Hint", &C::Hint, &C::SetHint);
    p.Boolean("ShowHint", &C::ShowHint, &C::SetShowHint, false).stored = [](const TObject* obj) {
        return !static_cast<const C*>(obj)->ParentShowHint();
    };
    p.Boolean("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true);
    p.Component("PopupMenu", &C::PopupMenu, &C::SetPopupMenu);
    p.Integer("Cursor", &C::Cursor, &C::SetCursor, crDefault);
    p.Integer("Tag", &C::Tag, &C::SetTag, 0);
    if (o.mouseEvents) {
        PUBLISH_CONTROL_EVENT(C, OnClick);
        PUBLISH_CONTROL_EVENT(C, OnDblClick);
        PUBLISH_CONTROL_EVENT(C, OnMouseDown);
        PUBLISH_CONTROL_EVENT(C, OnMouseMove);
        PUBLISH_CONTROL_EVENT(C, OnMouseUp);
    }
}

template <class C>
void PublishWinControl(TPublisher<C>& p, const TControlPublishing& o = {})
{
    PublishControl(p, o);
    p.Integer("TabOrder", &C::TabOrder, &C::SetTabOrder, -1);
    p.Boolean("TabStop", &C::TabStop, &C::SetTabStop, o.tabStop);
    PUBLISH_CONTROL_EVENT(C, OnEnter);
    PUBLISH_CONTROL_EVENT(C, OnExit);
    PUBLISH_CONTROL_EVENT(C, OnKeyDown);
    PUBLISH_CONTROL_EVENT(C, OnKeyPress);
    PUBLISH_CONTROL_EVENT(C, OnKeyUp);
}

// The caption of a control that shows one (labels, buttons, check boxes, group boxes).
template <class C>
TPropInfo& PublishCaption(TPublisher<C>& p)
{
    return p.String(
        "Caption", [](const C* c) { return c->Caption(); }, [](C* c, const std::string& v) { c->SetCaption(v); });
}
