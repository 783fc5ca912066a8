object MainForm1: TMainForm1
  Left = 20
  Top = 20
  BorderStyle = bsToolWindow
  Caption = 'モザイカ - (右クリックでポップアップメニュー)'
  ClientHeight = 360
  ClientWidth = 480
  Color = clWhite
  Font.Charset = SHIFTJIS_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = 'ＭＳ Ｐゴシック'
  Font.Style = []
  FormStyle = fsStayOnTop
  HorzScrollBar.Visible = False
  VertScrollBar.Visible = False
  PixelsPerInch = 96
  PopupMenu = PopupMenu1
  OnStartDrag = FormStartDrag
  object Shape1: TShape
    Left = 0
    Top = 0
    Width = 160
    Height = 120
    Pen.Style = psClear
  end
  object Shape2: TShape
    Left = 160
    Top = 0
    Width = 160
    Height = 120
    Brush.Color = 12189695
    Pen.Style = psClear
  end
  object Shape3: TShape
    Left = 320
    Top = 0
    Width = 160
    Height = 120
    Pen.Style = psClear
  end
  object Shape6: TShape
    Left = 320
    Top = 120
    Width = 160
    Height = 120
    Brush.Color = 12189695
    Pen.Style = psClear
  end
  object Shape5: TShape
    Left = 160
    Top = 120
    Width = 160
    Height = 120
    Pen.Style = psClear
  end
  object Shape4: TShape
    Left = 0
    Top = 120
    Width = 160
    Height = 120
    Brush.Color = 12189695
    Pen.Style = psClear
  end
  object Shape7: TShape
    Left = 0
    Top = 240
    Width = 160
    Height = 120
    Pen.Style = psClear
  end
  object Shape8: TShape
    Left = 160
    Top = 240
    Width = 160
    Height = 120
    Brush.Color = 12189695
    Pen.Style = psClear
  end
  object Shape9: TShape
    Left = 320
    Top = 240
    Width = 160
    Height = 120
    Pen.Style = psClear
  end
  object Image1: TImage
    Left = 0
    Top = 0
    Width = 160
    Height = 120
    Stretch = True
    OnDblClick = Image1DblClick
    OnMouseMove = Image1MouseMove
  end
  object Image2: TImage
    Left = 160
    Top = 0
    Width = 160
    Height = 120
    Stretch = True
    OnDblClick = Image2DblClick
    OnMouseMove = Image2MouseMove
  end
  object Image3: TImage
    Left = 320
    Top = 0
    Width = 160
    Height = 120
    Stretch = True
    OnDblClick = Image3DblClick
    OnMouseMove = Image3MouseMove
  end
  object Image4: TImage
    Left = 0
    Top = 120
    Width = 160
    Height = 120
    Stretch = True
    OnDblClick = Image4DblClick
    OnMouseMove = Image4MouseMove
  end
  object Image5: TImage
    Left = 160
    Top = 120
    Width = 160
    Height = 120
    Stretch = True
    OnDblClick = Image5DblClick
    OnMouseMove = Image5MouseMove
  end
  object Image6: TImage
    Left = 320
    Top = 120
    Width = 160
    Height = 120
    Stretch = True
    OnDblClick = Image6DblClick
    OnMouseMove = Image6MouseMove
  end
  object Image7: TImage
    Left = 0
    Top = 240
    Width = 160
    Height = 120
    Stretch = True
    OnDblClick = Image7DblClick
    OnMouseMove = Image7MouseMove
  end
  object Image8: TImage
    Left = 160
    Top = 240
    Width = 160
    Height = 120
    Stretch = True
    OnDblClick = Image8DblClick
    OnMouseMove = Image8MouseMove
  end
  object Image9: TImage
    Left = 320
    Top = 240
    Width = 160
    Height = 120
    Stretch = True
    OnDblClick = Image9DblClick
    OnMouseMove = Image9MouseMove
  end
  object Image0: TImage
    Left = 400
    Top = 0
    Width = 480
    Height = 360
    Visible = False
  end
  object Label1: TShadowLabel
    Left = 4
    Top = 4
    Width = 22
    Height = 21
    Caption = '①'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    Flickerless = True
    Shadow.Visible = True
    Shadow.Color = clSilver
    Shadow.OffsetLeft = 1
    Shadow.OffsetTop = 1
    Highlight.Visible = False
    Highlight.Color = clWhite
    Highlight.OffsetLeft = -1
    Highlight.OffsetTop = -1
  end
  object Label2: TShadowLabel
    Left = 164
    Top = 4
    Width = 22
    Height = 21
    Caption = '②'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    Flickerless = True
    Shadow.Visible = True
    Shadow.Color = clSilver
    Shadow.OffsetLeft = 1
    Shadow.OffsetTop = 1
    Highlight.Visible = False
    Highlight.Color = clWhite
    Highlight.OffsetLeft = -1
    Highlight.OffsetTop = -1
  end
  object Label3: TShadowLabel
    Left = 324
    Top = 4
    Width = 22
    Height = 21
    Caption = '③'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    Flickerless = True
    Shadow.Visible = True
    Shadow.Color = clSilver
    Shadow.OffsetLeft = 1
    Shadow.OffsetTop = 1
    Highlight.Visible = False
    Highlight.Color = clWhite
    Highlight.OffsetLeft = -1
    Highlight.OffsetTop = -1
  end
  object Label4: TShadowLabel
    Left = 4
    Top = 124
    Width = 22
    Height = 21
    Caption = '④'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    Flickerless = True
    Shadow.Visible = True
    Shadow.Color = clSilver
    Shadow.OffsetLeft = 1
    Shadow.OffsetTop = 1
    Highlight.Visible = False
    Highlight.Color = clWhite
    Highlight.OffsetLeft = -1
    Highlight.OffsetTop = -1
  end
  object Label5: TShadowLabel
    Left = 164
    Top = 124
    Width = 22
    Height = 21
    Caption = '⑤'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    Flickerless = True
    Shadow.Visible = True
    Shadow.Color = clSilver
    Shadow.OffsetLeft = 1
    Shadow.OffsetTop = 1
    Highlight.Visible = False
    Highlight.Color = clWhite
    Highlight.OffsetLeft = -1
    Highlight.OffsetTop = -1
  end
  object Label6: TShadowLabel
    Left = 324
    Top = 124
    Width = 22
    Height = 21
    Caption = '⑥'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    Flickerless = True
    Shadow.Visible = True
    Shadow.Color = clSilver
    Shadow.OffsetLeft = 1
    Shadow.OffsetTop = 1
    Highlight.Visible = False
    Highlight.Color = clWhite
    Highlight.OffsetLeft = -1
    Highlight.OffsetTop = -1
  end
  object Label7: TShadowLabel
    Left = 4
    Top = 244
    Width = 22
    Height = 21
    Caption = '⑦'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    Flickerless = True
    Shadow.Visible = True
    Shadow.Color = clSilver
    Shadow.OffsetLeft = 1
    Shadow.OffsetTop = 1
    Highlight.Visible = False
    Highlight.Color = clWhite
    Highlight.OffsetLeft = -1
    Highlight.OffsetTop = -1
  end
  object Label8: TShadowLabel
    Left = 164
    Top = 244
    Width = 22
    Height = 21
    Caption = '⑧'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    Flickerless = True
    Shadow.Visible = True
    Shadow.Color = clSilver
    Shadow.OffsetLeft = 1
    Shadow.OffsetTop = 1
    Highlight.Visible = False
    Highlight.Color = clWhite
    Highlight.OffsetLeft = -1
    Highlight.OffsetTop = -1
  end
  object Label9: TShadowLabel
    Left = 324
    Top = 244
    Width = 22
    Height = 21
    Caption = '⑨'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clWhite
    Font.Height = -21
    Font.Name = 'ＭＳ Ｐゴシック'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    Flickerless = True
    Shadow.Visible = True
    Shadow.Color = clSilver
    Shadow.OffsetLeft = 1
    Shadow.OffsetTop = 1
    Highlight.Visible = False
    Highlight.Color = clWhite
    Highlight.OffsetLeft = -1
    Highlight.OffsetTop = -1
  end
  object PopupMenu1: TPopupMenu
    AutoHotkeys = maManual
    object Save1: TMenuItem
      Caption = '保存(&S)...'
      ShortCut = 16467
      OnClick = Save1Click
    end
    object M1: TMenuItem
      Caption = 'メール送信(&M)...'
      ShortCut = 16461
      OnClick = M1Click
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object N2: TMenuItem
      Caption = '数字/英語の割り振り(&N)'
      object N6: TMenuItem
        Caption = '白い数字(&W)'
        Checked = True
        ShortCut = 8304
        OnClick = N6Click
      end
      object N7: TMenuItem
        Caption = '黒い数字(&B)'
        ShortCut = 8305
        OnClick = N7Click
      end
      object N10: TMenuItem
        Caption = '白い英語(&H)'
        ShortCut = 16496
        OnClick = N10Click
      end
      object N11: TMenuItem
        Caption = '黒い英語(&L)'
        ShortCut = 16497
        OnClick = N11Click
      end
      object N9: TMenuItem
        Caption = '-'
      end
      object N8: TMenuItem
        Caption = '数字/英語なし(&N)'
        ShortCut = 45
        OnClick = N8Click
      end
    end
    object D1: TMenuItem
      Caption = 'ぜんぶ消去(&D)'
      ShortCut = 46
      OnClick = D1Click
    end
    object N3: TMenuItem
      Caption = '-'
    end
    object N4: TMenuItem
      Caption = 'インフォメーション(&I)...'
      OnClick = N4Click
    end
  end
  object SavePictureDialog1: TSavePictureDialog
    DefaultExt = 'jpg'
    Filter = 'JPEG ファイル (*.jpg;*.jpeg)|*.jpg;*.jpeg'
  end
  object ActionList1: TActionList
    object CopyBoard1: TAction
      ShortCut = 16451
      OnExecute = CopyBoard1Execute
    end
    object PasteCell1: TAction
      ShortCut = 16470
      OnExecute = PasteCell1Execute
    end
  end
end
