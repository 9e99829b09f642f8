// The identifiers of Unit1.rc, shared with the code that drives its window.
#pragma once

#define IDI_GEAR 1
#define IDI_TWO_GEARS 2
#define IDD_FORM1 100

// The controls of TForm1, in their tab order. None is 1 or 2: those are what Windows sends for Enter
// and Esc when no push button has the focus, and the window has no default or cancel button.
#define IDC_LABEL1 101
#define IDC_IMAGE1 102
#define IDC_LABEL3 103
#define IDC_LABEL10 104
#define IDC_LABEL11 105
#define IDC_LABEL12 106
#define IDC_BUTTON1 107
#define IDC_BUTTON2 108
#define IDC_BUTTON3 109
#define IDC_EDIT1 110
#define IDC_GROUPBOX7 111
#define IDC_RADIOBUTTON19 112
#define IDC_RADIOBUTTON20 113
#define IDC_GROUPBOX9 114
#define IDC_RADIOBUTTON23 115
#define IDC_RADIOBUTTON24 116
#define IDC_RADIOBUTTON25 117
#define IDC_GROUPBOX8 118
#define IDC_RADIOBUTTON21 119
#define IDC_RADIOBUTTON22 120

#define IDT_TIMER1 1
