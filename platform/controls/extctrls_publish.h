// Published basics of the panels and common controls: what every TControl and TWinControl of these families
// shows to form data (bounds, colours, font, hints, pop-up menu, mouse and key events).
#pragma once

#include "controls/controls.h"
#include "controls/menus.h"

// Publishes an event field that a base class holds.
#define EXT_PUBLISH_EVENT(Class, Field)                                                                     \
    p.Event(#Field, [](const Class* c) -> const auto& { return c->Field; },                                 \
            [](Class* c, const auto& e) { c->Field = e; })

// Registers the common properties in a fixed order. DefaultColor is the Color value treated as
// default. With MouseEvents false, the five mouse events (OnClick to OnMouseUp) are left out;
// OnResize is published either way.
template <class C>
void PublishControlBasics(TPublisher<C>& p, TColor DefaultColor, bool MouseEvents = true)
{
    p.Integer("Left", &C::Left, &C::SetLeft);
    p.Integer("Top", &C::Top, &C::SetTop);
    p.Integer("Width", &C::Width, &C::SetWidth);
    p.Integer("Height", &C::Height, &C::SetHeight);
    p.Enum("Align", &C::Align, &C::SetAlign, alNone);
    p.Set("Anchors", &C::Anchors, &C::SetAnchors, TAnchors{akLeft, akTop});
    // Color is stored only while ParentColor is off, because an inherited colour comes from the
    // parent and need not be kept.
    p.Color("Color", &C::Color, &C::SetColor, DefaultColor).stored = [](const TObject* o) {
        return !static_cast<const C*>(o)->ParentColor();
    };
    p.Boolean("ParentColor", &C::ParentColor, &C::SetParentColor, false);
    // The Font object is stored only while ParentFont is off. ParentFont defaults to true, so a
    // control that follows its parent's font stores neither.
    p.Object("Font", &C::Font).stored = [](const TObject* o) { return !static_cast<const C*>(o)->ParentFont(); };
    p.Boolean("ParentFont", &C::ParentFont, &C::SetParentFont, true);
    p.Boolean("Visible", &C::Visible, &C::SetVisible, true);
    p.Boolean("Enabled", &C::Enabled, &C::SetEnabled, true);
    p.String("Hint", &C::Hint, &C::SetHint);
    // ShowHint follows the same rule: it is written only when ParentShowHint is off.
    p.Boolean("ShowHint", &C::ShowHint, &C::SetShowHint, false).stored = [](const TObject* o) {
        return !static_cast<const C*>(o)->ParentShowHint();
    };
    p.Boolean("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true);
    p.Component("PopupMenu", &C::PopupMenu, &C::SetPopupMenu);
    p.Integer("Cursor", &C::Cursor, &C::SetCursor, crDefault);
    p.Integer("Tag", &C::Tag, &C::SetTag, 0);
    if (MouseEvents) {
        EXT_PUBLISH_EVENT(C, OnClick);
        EXT_PUBLISH_EVENT(C, OnDblClick);
        EXT_PUBLISH_EVENT(C, OnMouseDown);
        EXT_PUBLISH_EVENT(C, OnMouseMove);
        EXT_PUBLISH_EVENT(C, OnMouseUp);
    }
    EXT_PUBLISH_EVENT(C, OnResize);
}

// Adds tab order and focus and key events on top of PublishControlBasics. TabOrder's default is
// -1, and TabStopDefault lets each control choose whether a tab stop is the default.
template <class C>
void PublishWinControlBasics(TPublisher<C>& p, TColor DefaultColor, bool TabStopDefault, bool MouseEvents = true)
{
    PublishControlBasics(p, DefaultColor, MouseEvents);
    p.Integer("TabOrder", &C::TabOrder, &C::SetTabOrder, -1);
    p.Boolean("TabStop", &C::TabStop, &C::SetTabStop, TabStopDefault);
    EXT_PUBLISH_EVENT(C, OnEnter);
    EXT_PUBLISH_EVENT(C, OnExit);
    EXT_PUBLISH_EVENT(C, OnKeyDown);
    EXT_PUBLISH_EVENT(C, OnKeyPress);
    EXT_PUBLISH_EVENT(C, OnKeyUp);
}
