/* The FreeType modules the game's text needs: TrueType fonts (the game's
 * DejaVu Sans Bold), drawn as one-bit and anti-aliased bitmaps. The drivers
 * for other font formats and the automatic hinter (which a font with its own
 * hinting, drawn with default hinting, never uses) are left out. */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
